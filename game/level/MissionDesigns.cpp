/*
 * Turns the missions JSON into checked designs and colour profiles, and picks one of each for a
 * mission number. ReadMissionDesigns walks the document and passes each list entry to its own
 * reader, which fails at the offending field, so a returned result has passed the checks here. The
 * index functions work from the mission number and a count alone; the two lookups at the end feed
 * them the list's size and return a reference into the caller's list.
 */
#include "game/level/MissionDesigns.h"

#include "game/prefabs/TreeShapes.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace hb {

namespace {

// The most elements of each list (docs/stage-format.md): far beyond any
// campaign, and a level of more stages than kMaxStagesPerMission would take
// long to build and longer to play.
constexpr size_t kMaxMissionDesigns = 1000;
constexpr size_t kMaxStagesPerMission = 16;
constexpr size_t kMaxColorProfiles = 64;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

MaterialData ReadMaterial(const JsonReader& r) {
  r.ExpectOnly({"color", "texture"});
  MaterialData material;
  material.color = ReadColor(r["color"]);
  material.texture = r.String("texture", "");
  if (!material.texture.empty() &&
      std::find(kStageTextureNames.begin(), kStageTextureNames.end(), material.texture) == kStageTextureNames.end()) {
    std::string names;
    for (std::string_view name : kStageTextureNames) names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    r["texture"].Fail(fmt::format("expected a texture name ({}), found \"{}\"", names, material.texture));
  }
  return material;
}

// Takes a shape's name or its number; either way the result lies within 0 to kTreeShapeCount - 1,
// or Fail ends the read.
int ReadTreeMesh(const JsonReader& r) {
  if (r.Value().is_string()) {
    const std::string name = r.AsString();
    const int index = TreeShapeIndex(name);
    if (index < 0) {
      std::string names;
      for (std::string_view shape : kTreeShapeNames) names += fmt::format("{}{}", names.empty() ? "" : ", ", shape);
      r.Fail(fmt::format("expected a tree shape ({}), found \"{}\"", names, name));
    }
    return index;
  }
  const int index = r.AsInt();
  if (index < 0 || index >= kTreeShapeCount)
    r.Fail(fmt::format("expected a tree shape index from 0 to {}, found {}", kTreeShapeCount - 1, index));
  return index;
}

LevelColorProfile ReadProfile(const JsonReader& r) {
  r.ExpectOnly({"name", "waterMat", "platformMat", "wallMat", "floorMat", "treeMesh"});
  LevelColorProfile profile;
  profile.name = r.String("name", "");
  profile.waterMat = ReadMaterial(r["waterMat"]);
  profile.platformMat = ReadMaterial(r["platformMat"]);
  profile.wallMat = ReadMaterial(r["wallMat"]);
  profile.floorMat = ReadMaterial(r["floorMat"]);
  profile.treeMesh = ReadTreeMesh(r["treeMesh"]);
  return profile;
}

LevelSetup ReadLevelSetup(const JsonReader& r) {
  r.ExpectOnly({"name", "stageSetups"});
  LevelSetup setup;
  setup.name = r.String("name", "");
  const JsonReader stages = r["stageSetups"];
  const size_t count = stages.SizeAtMost(kMaxStagesPerMission);
  if (count == 0) stages.Fail("expected at least one stage template name");
  for (size_t i = 0; i < count; ++i) {
    std::string name = stages[i].AsString();
    if (name.empty()) stages[i].Fail("expected a stage template name, found an empty string");
    setup.stageSetups.push_back(std::move(name));
  }
  return setup;
}

// Guards the index functions: a count of zero would mean a remainder by zero in ColorProfileIndex.
void RequirePositive(int count, const char* what) {
  if (count <= 0) throw std::logic_error(fmt::format("no {} to choose from", what));
}

}  // namespace

Vector4 ReadColor(const JsonReader& r) {
  const std::string text = r.AsString();
  // The code after each call to bad relies on Fail throwing; otherwise a digit of -1 would go into
  // the channel.
  const auto bad = [&] { r.Fail(fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"{}\"", text)); };
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') bad();
  float channels[4] = {1, 1, 1, 1};
  // Seven characters give c = 0 to 2 and leave alpha at 1, nine also fill alpha. "#FF8000" becomes
  // 1, 128 / 255 = 0.502 and 0.
  for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
    const int high = HexDigit(text[1 + c * 2]);
    const int low = HexDigit(text[2 + c * 2]);
    if (high < 0 || low < 0) bad();
    channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

MissionDesigns ReadMissionDesigns(const JsonReader& root) {
  // Format and version come before ExpectOnly, so a file of another kind or version is reported as
  // that and not as having an unknown field.
  const std::string format = root.String("format");
  if (format != kMissionsFormat)
    root["format"].Fail(fmt::format("expected \"{}\", found \"{}\"", kMissionsFormat, format));
  const int version = root.Int("version");
  if (version != MissionDesigns::kVersion)
    root["version"].Fail(
        fmt::format("expected version {} (the version this build reads), found {}", MissionDesigns::kVersion, version));
  root.ExpectOnly({"format", "version", "missions", "colorProfiles"});

  MissionDesigns designs;
  const JsonReader missions = root["missions"];
  const size_t missionCount = missions.SizeAtMost(kMaxMissionDesigns);
  for (size_t i = 0; i < missionCount; ++i) designs.levelSetups.push_back(ReadLevelSetup(missions[i]));
  // With this minimum met, StageDesignIndex cannot throw for a loaded list.
  if (designs.levelSetups.size() < static_cast<size_t>(MissionDesigns::kMinDesigns))
    missions.Fail(
        fmt::format("expected at least {} mission designs (later missions cycle through designs 6 and up), found {}",
                    MissionDesigns::kMinDesigns, designs.levelSetups.size()));
  const JsonReader profiles = root["colorProfiles"];
  const size_t profileCount = profiles.SizeAtMost(kMaxColorProfiles);
  for (size_t i = 0; i < profileCount; ++i) designs.levelColorProfiles.push_back(ReadProfile(profiles[i]));
  if (designs.levelColorProfiles.empty()) profiles.Fail("expected at least one colour profile");
  return designs;
}

MissionDesigns LoadMissionDesigns(const std::filesystem::path& file) {
  const nlohmann::json document = JsonReader::ParseFile(file);
  return ReadMissionDesigns(JsonReader(document, file.string()));
}

int StageDesignIndex(int level, int designCount) {
  RequirePositive(designCount, "mission designs");
  if (level < 1) level = 1;
  if (level <= designCount) return level - 1;
  // Only missions past the list need the minimum; with exactly five designs the divisor below
  // would be zero.
  if (designCount < MissionDesigns::kMinDesigns)
    throw std::logic_error(fmt::format("mission {} needs at least {} designs to cycle through, found {}", level,
                                       MissionDesigns::kMinDesigns, designCount));
  // With 8 designs, mission 9 gives 5 + 0 % 3 = 5, mission 11 gives 7 and mission 12 is back at 5,
  // so the first five designs are not repeated. With 6 designs every later mission gives 5.
  return 5 + (level - designCount - 1) % (designCount - 5);
}

int ColorProfileIndex(int level, int profileCount) {
  RequirePositive(profileCount, "colour profiles");
  if (level < 1) level = 1;
  // Integer division groups missions in threes: 1 to 3 give 0, 4 to 6 give 1, and with 4 profiles
  // mission 13 gives 4 % 4 = 0.
  return ((level - 1) / 3) % profileCount;
}

// Mission 3 gives 1 and mission 17 gives 8. The lower bound keeps out mission 1, whose result
// would be 0, a value HasSkin treats as no skin.
int LevelSkinIndex(int level) { return level % 2 == 1 && level >= 3 && level <= 17 ? (level - 1) / 2 : -1; }

const LevelSetup& GetStageSetupPrefabsDec(const std::vector<LevelSetup>& levelSetupPrefabs, int level) {
  // StageDesignIndex throws on an empty list before the index is used.
  return levelSetupPrefabs[static_cast<size_t>(StageDesignIndex(level, static_cast<int>(levelSetupPrefabs.size())))];
}

const LevelColorProfile& GetLevelColorProfile(const std::vector<LevelColorProfile>& levelColorProfiles, int level) {
  return levelColorProfiles[static_cast<size_t>(ColorProfileIndex(level, static_cast<int>(levelColorProfiles.size())))];
}

}  // namespace hb
