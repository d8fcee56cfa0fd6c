#pragma once

#include "engine/core/Math.h"
#include "game/core/JsonReader.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The mission designs and colour profiles of assets/missions.json
// (docs/stage-format.md), and the rules that pick them for a mission number.

namespace hb {

// One mission design: its stage templates in walking order, by name. The last
// one is the rescue stage with the girl.
struct LevelSetup {
  std::string name;
  std::vector<std::string> stageSetups;
};

// The pictures a material may name: procedural, made by StageModels.
inline constexpr std::array<std::string_view, 2> kStageTextureNames = {"tiles", "speckle"};

// A material as data: a colour and, optionally, the name of a texture.
struct MaterialData {
  Vector4 color{1, 1, 1, 1};  // linear 0..1, alpha last
  std::string texture;        // empty: plain colour
};

// The theme of a mission.
struct LevelColorProfile {
  std::string name;
  MaterialData waterMat;
  MaterialData platformMat;
  MaterialData wallMat;
  MaterialData floorMat;
  int treeMesh = 0;  // index into the tree shapes (kTreeShapeNames)
};

struct MissionDesigns {
  static constexpr int kVersion = 1;
  // Missions past the last design cycle through designs 6 and up, so there
  // must be at least six.
  static constexpr int kMinDesigns = 6;

  std::vector<LevelSetup> levelSetups;
  std::vector<LevelColorProfile> levelColorProfiles;
};

inline constexpr const char* kMissionsFormat = "hushblade-missions";

// Throws JsonError naming the file, the field and what was expected. Stage
// names are checked against the templates by StageLibrary, not here.
MissionDesigns ReadMissionDesigns(const JsonReader& root);
MissionDesigns LoadMissionDesigns(const std::filesystem::path& file);

// "#RRGGBB" or "#RRGGBBAA" as a colour; throws JsonError at `r` otherwise.
Vector4 ReadColor(const JsonReader& r);

// ---- selection by mission number (missions count from 1) ----

// Index of the design mission `level` plays: missions 1..L play the designs in
// order, later ones cycle through designs 6..L for ever. Needs L >= 6. A level
// below 1 (a damaged record) plays the first design.
int StageDesignIndex(int level, int designCount);
// Index of the colour profile: one profile per three missions, cycling.
int ColorProfileIndex(int level, int profileCount);
// The skin offered by mission `level`: (level - 1) / 2 for odd missions 3..17, else -1.
int LevelSkinIndex(int level);

const LevelSetup& GetStageSetupPrefabsDec(const std::vector<LevelSetup>& levelSetupPrefabs, int level);
const LevelColorProfile& GetLevelColorProfile(const std::vector<LevelColorProfile>& levelColorProfiles, int level);

}  // namespace hb
