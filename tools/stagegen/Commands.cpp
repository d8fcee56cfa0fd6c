/*
 * Carries out the commands that regenerate, validate, prove fair and draw stage templates. Regen,
 * Validate and Fairness expand their arguments to a file list, handle each file in its own try
 * block so that one bad file does not stop the rest, and turn their counts into an exit code in
 * which failures outrank findings. Fairness and Map share CheckedStage, whose navigation mesh
 * serves both the route search and the picture.
 */
#include "tools/stagegen/Commands.h"

#include "engine/core/Log.h"
#include "game/core/JsonReader.h"
#include "game/level/MissionDesigns.h"
#include "game/level/StageFile.h"
#include "game/level/StageGeneration.h"
#include "game/level/StageNavigation.h"
#include "game/level/StageValidator.h"
#include "game/security/StageFairness.h"
#include "tools/stagegen/StageMap.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace hb::stagegen {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as stored. Regen compares this text byte for byte, and a
// text-mode read could hide a difference on platforms that translate them.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonError(file.string(), "", "cannot be opened for reading");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes next to the file and renames over it, so a failed write leaves the old file whole.
void WriteTextSafely(const fs::path& file, const std::string& text) {
  // The temporary file sits in the same folder, so the rename stays within one file system:
  // stage.json is first written as stage.json.tmp.
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw JsonError(file.string(), "", "cannot be written (the folder is not writable)");
    out << text;
    // Closing flushes what is still buffered, so a full disk is noticed here, before the rename
    // replaces the good file.
    out.close();
    if (!out) {
      // The error_code overload does not throw, so a failed clean-up cannot take the place of the
      // write error reported below.
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw JsonError(file.string(), "", "cannot be written (the disk refused the data)");
    }
  }
  fs::rename(temporary, file);
}

// One template file, parsed, with the text regen would write for it.
struct Regenerated {
  std::string storedText;
  std::string canonicalText;
  // True when regenerating changed the trees or walls themselves. False with differing texts means
  // that only the layout or other formatting is off; Regen picks its message by this.
  bool generatedPartsDiffer = false;
};

// Loads the file as its kind of template, regenerates the generated parts in memory and renders
// the canonical text. It writes nothing, so Regen can use it for checking too. The file name
// without its extension is passed on as the template's name.
Regenerated RegenerateFile(const fs::path& file) {
  Regenerated result;
  result.storedText = ReadText(file);
  const nlohmann::json document = JsonReader::ParseText(result.storedText, file.string());
  const JsonReader root(document, file.string());
  const std::string name = file.stem().string();
  if (ReadTemplateKind(root) == TemplateKind::Bridge) {
    BridgeTemplate bridge = ReadBridgeTemplate(root, name);
    // Taken before the next call, which changes the template in place; afterwards there would be
    // nothing to compare with.
    const nlohmann::ordered_json before = GeneratedPartsToJson(bridge);
    RegenerateBridge(bridge);
    result.generatedPartsDiffer = before != GeneratedPartsToJson(bridge);
    result.canonicalText = BridgeTemplateText(bridge);
  } else {
    StageTemplate stage = ReadStageTemplate(root, name);
    const nlohmann::ordered_json before = GeneratedPartsToJson(stage);
    RegenerateStage(stage);
    result.generatedPartsDiffer = before != GeneratedPartsToJson(stage);
    result.canonicalText = StageTemplateText(stage);
  }
  return result;
}

// The last warning or error a log capture saw.
std::string LastError(const LogCapture& log) {
  for (auto it = log.Lines().rbegin(); it != log.Lines().rend(); ++it)
    if (it->level != LogLevel::Info) return it->text;
  return "no reason given";
}

// The stage's navigation mesh and its unseen way.
struct CheckedStage {
  // The mesh is built from the `stage` member, not from the parameter, which has been moved from
  // by then. `stage` must therefore stay declared before `navMesh`. Without a mesh the route
  // search is skipped and `fair` carries the reason instead.
  explicit CheckedStage(StageTemplate loaded) : stage(std::move(loaded)), navMesh(stage) {
    if (navMesh.Built())
      fair = FindWidestFairRoute(stage, navMesh, Corners());
    else
      fair.failure = "no navigation mesh could be built on its platforms";
  }
  // The returned function holds `this`, so it may be called only while this object is alive and in
  // place.
  RouteCorners Corners() const {
    return [this](const Vector3& from, const Vector3& to) { return navMesh.PathCorners(from, to); };
  }

  StageTemplate stage;
  StageNavMesh navMesh;
  FairRoute fair;
};

std::string FairnessLine(const StageTemplate& stage, const FairRoute& fair) {
  if (!fair.found) return fmt::format("unfair: {}", fair.failure);
  const std::string approach =
      std::isfinite(fair.closestApproach) ? fmt::format("{:.2f}", fair.closestApproach) : std::string("none");
  return fmt::format("fair: {:.1f} units in {:.1f} s, closest approach {}, longest wait {:.1f} s, {} watchers",
                     fair.length, fair.seconds, approach, fair.longestWait, stage.watcherSets.size());
}

// Reports a failed picture through the exit code rather than by throwing: Fairness counts it and
// goes on, Map returns it as it is.
int WriteMap(const CheckedStage& checked, const std::string& pngFile, float pixelsPerUnit, std::ostream& out,
             std::ostream& err) {
  const Canvas canvas = DrawStageMap(checked.stage, pixelsPerUnit, checked.Corners(), &checked.fair);
  if (!canvas.WritePng(pngFile)) {
    fmt::print(err, "{}: cannot be written\n", pngFile);
    return kExitFailed;
  }
  fmt::print(out, "{}: {} x {} pixels\n", pngFile, canvas.Width(), canvas.Height());
  return kExitOk;
}

}  // namespace

// A bad argument clears `ok` but does not end the search, so callers can still work through the
// files that were found and fail at the end. Folders are not searched in depth. A file named
// directly is taken whatever its extension, and one named twice is listed twice.
std::vector<fs::path> CollectTemplateFiles(const std::vector<std::string>& paths, std::ostream& err, bool& ok) {
  std::vector<fs::path> files;
  ok = true;
  for (const std::string& argument : paths) {
    const fs::path path(argument);
    std::error_code error;
    // With an error_code, a path that does not exist answers false here and falls through to the
    // message below instead of throwing.
    if (fs::is_directory(path, error)) {
      std::vector<fs::path> found;
      for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") found.push_back(entry.path());
      // Directory iteration has no specified order; sorting gives the same report order each run.
      std::sort(found.begin(), found.end());
      if (found.empty()) {
        fmt::print(err, "{}: expected a folder of *.json templates, found none\n", argument);
        ok = false;
      }
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(path, error)) {
      files.push_back(path);
    } else {
      fmt::print(err, "{}: expected a template file or a folder, found nothing there\n", argument);
      ok = false;
    }
  }
  return files;
}

int Regen(const std::vector<std::string>& paths, bool checkOnly, std::ostream& out, std::ostream& err) {
  bool ok = true;
  const std::vector<fs::path> files = CollectTemplateFiles(paths, err, ok);
  // Bad arguments count as one failure, so the command ends with kExitFailed even when each file
  // it did find is fine.
  int failed = ok ? 0 : 1;
  int stale = 0;
  for (const fs::path& file : files) {
    try {
      const Regenerated result = RegenerateFile(file);
      // A file that already matches is left alone, which also keeps its modification time.
      if (result.storedText == result.canonicalText) continue;
      if (checkOnly) {
        ++stale;
        fmt::print(err, "{}: stale: {}; run hushblade-stagegen regen {}\n", file.string(),
                   result.generatedPartsDiffer ? "the generated trees and walls differ from what regen makes"
                                               : "the file is not in the layout regen writes",
                   file.string());
      } else {
        WriteTextSafely(file, result.canonicalText);
        fmt::print(out, "{}: regenerated\n", file.string());
      }
    } catch (const std::exception& error) {
      ++failed;
      fmt::print(err, "{}\n", error.what());
    }
  }
  // One unreadable file and three stale ones give kExitFailed, not kExitFound. The stale files
  // have been named above, but their total is not printed.
  if (failed > 0) return kExitFailed;
  if (stale > 0) {
    fmt::print(err, "{} of {} templates are stale\n", stale, files.size());
    return kExitFound;
  }
  if (checkOnly) fmt::print(out, "{} templates up to date\n", files.size());
  return kExitOk;
}

int Validate(const std::vector<std::string>& paths, const std::string& missionsFile, std::ostream& out,
             std::ostream& err) {
  bool ok = true;
  const std::vector<fs::path> files = CollectTemplateFiles(paths, err, ok);
  std::vector<ValidationIssue> issues;
  int unreadable = ok ? 0 : 1;
  // byName points into these templates until the missions are checked. Holding each one by
  // unique_ptr keeps its address fixed while the vector grows.
  std::vector<std::unique_ptr<StageTemplate>> stages;
  std::map<std::string, const StageTemplate*> byName;
  for (const fs::path& file : files) {
    try {
      const nlohmann::json document = JsonReader::ParseFile(file);
      const JsonReader root(document, file.string());
      if (ReadTemplateKind(root) == TemplateKind::Bridge) {
        ValidateBridge(ReadBridgeTemplate(root, file.stem().string()), file.string(), issues);
        // Bridges are checked on their own and never enter byName, so the mission check sees
        // stages only.
        continue;
      }
      auto stage = std::make_unique<StageTemplate>(ReadStageTemplate(root, file.stem().string()));
      // Must exist before the mesh is built, because LastError finds the reason for a failed build
      // among the lines captured here.
      const LogCapture navigationLog;
      const StageNavMesh navMesh(*stage);
      if (!navMesh.Built())
        issues.push_back(
            {file.string(), "environment.platforms",
             fmt::format("expected platforms a navigation mesh can be built on: {}", LastError(navigationLog))});
      // A stage without a mesh is still validated, with a null mesh, so its other problems show up
      // in the same run.
      ValidateStage(*stage, file.string(), issues, navMesh.Built() ? &navMesh : nullptr);
      // The pointer stays good after the move below, since only the owner changes. When two stages
      // share a name, the later one takes the entry.
      byName[stage->name] = stage.get();
      stages.push_back(std::move(stage));
    } catch (const std::exception& error) {
      ++unreadable;
      fmt::print(err, "{}\n", error.what());
    }
  }

  fs::path missions(missionsFile);
  if (missions.empty()) {
    for (const std::string& argument : paths) {
      // For the folder data/stages this is data/missions.json. The first folder argument with such
      // a file wins; finding none is no error and just leaves the missions unchecked.
      const fs::path beside = fs::path(argument).lexically_normal().parent_path() / "missions.json";
      std::error_code error;
      if (fs::is_directory(argument, error) && fs::is_regular_file(beside, error)) {
        missions = beside;
        break;
      }
    }
  }
  if (!missions.empty()) {
    try {
      ValidateMissions(LoadMissionDesigns(missions), byName, missions.string(), issues);
    } catch (const std::exception& error) {
      ++unreadable;
      fmt::print(err, "{}\n", error.what());
    }
  }

  // Issues are printed before the exit code is chosen, so they appear even when an unreadable file
  // makes the run fail.
  for (const ValidationIssue& issue : issues) fmt::print(err, "{}\n", issue.Text());
  if (unreadable > 0) return kExitFailed;
  if (!issues.empty()) {
    fmt::print(err, "{} problems in {} files\n", issues.size(), files.size());
    return kExitFound;
  }
  fmt::print(out, "{} templates valid{}\n", files.size(),
             missions.empty() ? "" : fmt::format(", {} checked", missions.string()));
  return kExitOk;
}

int Fairness(const std::vector<std::string>& paths, const std::string& mapsFolder, float pixelsPerUnit,
             std::ostream& out, std::ostream& err) {
  bool ok = true;
  const std::vector<fs::path> files = CollectTemplateFiles(paths, err, ok);
  int failed = ok ? 0 : 1;
  int unfair = 0, stages = 0;
  for (const fs::path& file : files) {
    try {
      const nlohmann::json document = JsonReader::ParseFile(file);
      const JsonReader root(document, file.string());
      // Skipped before counting, so the totals below speak of stages only.
      if (ReadTemplateKind(root) == TemplateKind::Bridge) continue;
      const LogCapture navigationLog;
      const CheckedStage checked(ReadStageTemplate(root, file.stem().string()));
      ++stages;
      if (!checked.fair.found) ++unfair;
      fmt::print(checked.fair.found ? out : err, "{}: {}\n", file.string(), FairnessLine(checked.stage, checked.fair));
      // The map is drawn for unfair stages as well. A picture that cannot be written counts as a
      // failure, which outranks an unfair stage in the exit code.
      if (!mapsFolder.empty() && WriteMap(checked, (fs::path(mapsFolder) / (checked.stage.name + ".png")).string(),
                                          pixelsPerUnit, out, err) != kExitOk)
        ++failed;
    } catch (const std::exception& error) {
      ++failed;
      fmt::print(err, "{}\n", error.what());
    }
  }
  if (failed > 0) return kExitFailed;
  if (unfair > 0) {
    fmt::print(err, "{} of {} stages have no unseen way through\n", unfair, stages);
    return kExitFound;
  }
  fmt::print(out, "{} stages fair\n", stages);
  return kExitOk;
}

// Unlike Fairness, an unfair stage is no finding here: its line is printed, the map is drawn and
// the result is kExitOk. Only a load or write failure gives kExitFailed.
int Map(const std::string& templateFile, const std::string& pngFile, float pixelsPerUnit, std::ostream& out,
        std::ostream& err) {
  try {
    const LogCapture navigationLog;
    const CheckedStage checked(LoadStageTemplate(templateFile));
    fmt::print(out, "{}: {}\n", templateFile, FairnessLine(checked.stage, checked.fair));
    return WriteMap(checked, pngFile, pixelsPerUnit, out, err);
  } catch (const std::exception& error) {
    fmt::print(err, "{}\n", error.what());
    return kExitFailed;
  }
}

}  // namespace hb::stagegen
