/*
 * Loads the stage templates, the bridge and the mission designs, and answers lookups on them. Load
 * lists and sorts the JSON files, parses them on several threads, then builds the assets on the
 * calling thread in file order. It throws on the first fault, so a library that is returned has a
 * bridge and a template for each stage name in its level setups. Assets keep references to the
 * library's models and their prefab builders point into their own data, so both must stay at fixed
 * addresses.
 */
#include "game/level/StageLibrary.h"

#include "engine/core/AssetPath.h"
#include "engine/scene/Entity.h"
#include "game/core/JsonReader.h"
#include "game/level/StageFile.h"
#include "game/level/StagePrefabs.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

namespace hb {

namespace fs = std::filesystem;

// The builders capture `this` and refer to data_, so the asset must not move; deleting the copy
// operations also rules out moving. data_ is declared first because the prefabs take their names
// from it.
StageAsset::StageAsset(StageTemplate data, const StageModels& models)
    : data_(std::move(data)),
      models_(models),
      environment_(data_.name, [this](Entity& root) { BuildEnvironment(root, data_, models_); }),
      setup_(data_.name + " Setup", [this](Entity& root) { BuildStageSetup(root, *this); }) {
  const EnvironmentData& env = data_.environment;
  for (size_t i = 0; i < env.moveableWalls.size(); ++i) {
    // Points into the vector held by data_, which stays valid because nothing resizes that vector
    // after construction.
    const MoveableWallData* wall = &env.moveableWalls[i];
    moveables_.push_back(std::make_unique<Prefab>(
        fmt::format("MoveableWall{}", i), [wall, this](Entity& root) { BuildMoveableWall(root, *wall, models_); }));
  }
  if (env.girl) {
    const GirlData* girl = &*env.girl;
    moveables_.push_back(std::make_unique<Prefab>("Girl", [girl](Entity& root) { BuildGirl(root, *girl); }));
  }
}

// The builder keeps a reference to the caller's `models`, so they must outlive this asset. In
// StageLibrary, models_ is declared before the assets and is therefore destroyed after them.
BridgeAsset::BridgeAsset(BridgeTemplate data, const StageModels& models)
    : data_(std::move(data)),
      prefab_(data_.name, [this, &models](Entity& root) { BuildBridge(root, data_, models); }) {}

namespace {

// One template file as read: a stage, the bridge, or what was wrong with it.
struct TemplateRead {
  // ReadTemplateFile fills one of these three, and Load checks the error first, then the bridge,
  // and otherwise takes the stage.
  std::optional<StageTemplate> stage;
  std::optional<BridgeTemplate> bridge;
  std::exception_ptr error;
};

// Every exception is caught and carried as a value, because one that left a thread's function
// would end the program. Load rethrows it on its own thread.
TemplateRead ReadTemplateFile(const fs::path& file) {
  TemplateRead read;
  try {
    const nlohmann::json document = JsonReader::ParseFile(file);
    const JsonReader root(document, file.string());
    const std::string name = file.stem().string();
    if (ReadTemplateKind(root) == TemplateKind::Bridge) {
      read.bridge = ReadBridgeTemplate(root, name);
    } else {
      read.stage = ReadStageTemplate(root, name);
    }
  } catch (...) {
    read.error = std::current_exception();
  }
  return read;
}

// The most threads reading templates at once: the library is read before the
// first frame, and four readers take it from 14 ms to under 5 on a
// development machine while leaving the other cores to the rest of the start.
constexpr unsigned kMaxTemplateReaders = 4;

// Every file read, in the order of `files`, on up to kMaxTemplateReaders
// threads (reading a template touches nothing shared). The caller reports
// the first fault in that order, so a run names the same file whichever
// thread read it.
std::vector<TemplateRead> ReadTemplates(const std::vector<fs::path>& files) {
  // Sized up front so that each thread writes only its own elements and the vector never
  // reallocates; no lock is needed.
  std::vector<TemplateRead> reads(files.size());
  std::atomic<size_t> next = 0;
  const auto reader = [&] {
    // The atomic increment hands each index to one thread, so a slow file does not hold up the
    // others.
    for (size_t i = next++; i < files.size(); i = next++) reads[i] = ReadTemplateFile(files[i]);
  };
  // The count includes the calling thread, so the loop starts at 1: eight cores and three files
  // give min(8, 4, 3) = 3, meaning two extra threads. hardware_concurrency may return 0 when
  // unknown, hence the lower bound of 1.
  const size_t helpers =
      std::min<size_t>({std::max(std::thread::hardware_concurrency(), 1u), kMaxTemplateReaders, files.size()});
  {
    std::vector<std::jthread> threads;
    for (size_t t = 1; t < helpers; ++t) threads.emplace_back(reader);
    reader();
  }  // the helpers are joined here
  return reads;
}

}  // namespace

fs::path StageLibrary::DefaultAssetRoot() { return AssetFolder(); }

std::unique_ptr<StageLibrary> StageLibrary::Load(const fs::path& assetRoot) {
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<StageLibrary> library(new StageLibrary());
  const fs::path stagesFolder = assetRoot / "stages";
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(stagesFolder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (error) throw JsonError(stagesFolder.string(), "", fmt::format("cannot be listed: {}", error.message()));
  // Directory order is unspecified. Sorting fixes which fault is reported first and which of two
  // bridges counts as the second.
  std::sort(files.begin(), files.end());

  std::vector<TemplateRead> reads = ReadTemplates(files);
  for (size_t i = 0; i < files.size(); ++i) {
    TemplateRead& read = reads[i];
    if (read.error) std::rethrow_exception(read.error);
    if (read.bridge) {
      if (library->bridge_)
        throw JsonError(files[i].string(), "format",
                        fmt::format("expected one bridge template in {}, found a second one", stagesFolder.string()));
      library->bridge_ = std::make_unique<BridgeAsset>(std::move(*read.bridge), library->models_);
      continue;
    }
    // The key is the file name without its extension, the same name ReadTemplateFile gave the
    // template.
    library->stages_[files[i].stem().string()] = std::make_unique<StageAsset>(std::move(*read.stage), library->models_);
  }
  // Bridge() dereferences the pointer without a check and relies on this one.
  if (!library->bridge_)
    throw JsonError(stagesFolder.string(), "",
                    fmt::format("expected a bridge template (\"format\": \"{}\"), found none", kBridgeFormat));

  const fs::path missionsFile = assetRoot / "missions.json";
  library->designs_ = LoadMissionDesigns(missionsFile);
  const std::vector<LevelSetup>& setups = library->designs_.levelSetups;
  for (size_t m = 0; m < setups.size(); ++m) {
    for (size_t s = 0; s < setups[m].stageSetups.size(); ++s) {
      const std::string& name = setups[m].stageSetups[s];
      // Checking here reports a bad name with its mission and position, instead of leaving a null
      // entry in the list from GetStageSetupPrefabsDec.
      if (library->FindStage(name) == nullptr)
        throw JsonError(
            missionsFile.string(), fmt::format("missions[{}].stageSetups[{}]", m, s),
            fmt::format("expected the name of a stage template in {}, found \"{}\"", stagesFolder.string(), name));
    }
  }
  return library;
}

// Returns null for an unknown name; the library keeps ownership of the result. The map's
// std::less<> lets a string_view be looked up without building a string.
const StageAsset* StageLibrary::FindStage(std::string_view name) const {
  const auto it = stages_.find(name);
  return it != stages_.end() ? it->second.get() : nullptr;
}

std::vector<const StageAsset*> StageLibrary::GetStageSetupPrefabsDec(int level) const {
  std::vector<const StageAsset*> stages;
  // The hb:: is needed, because inside the class the member of the same name hides the free
  // function.
  for (const std::string& name : hb::GetStageSetupPrefabsDec(designs_.levelSetups, level).stageSetups)
    stages.push_back(FindStage(name));
  return stages;
}

const LevelColorProfile& StageLibrary::GetLevelColorProfile(int level) const {
  return hb::GetLevelColorProfile(designs_.levelColorProfiles, level);
}

}  // namespace hb
