#pragma once

#include "game/level/StageTemplate.h"

#include <cstdint>
#include <vector>

// Template preparation: the trees around every platform, the invisible border
// walls behind them and the end walls of the bridge. These run while templates
// are authored (hushblade-stagegen regen) on the template data; what they make
// is stored in the template files and only re-themed at run time.

namespace hb {

// Half the width of the gap a bridge needs in a platform's edge.
inline constexpr float kBridgeWidth = 3.1f;
// Thickness of the wall behind every generated tree line.
inline constexpr float kTreeColliderThickness = 1.0f;
// Height and centre height of every generated wall.
inline constexpr float kGeneratedWallHeight = 5.0f;
inline constexpr float kGeneratedWallCenterY = 2.0f;

// A stretch of one side of a platform: along x for the top and bottom sides,
// along z for the left and right sides.
struct Segment {
  float start = 0;
  float end = 0;

  bool operator==(const Segment&) const = default;
};

// The parts of each side of a platform that face a neighbouring platform.
struct BlankSegments {
  std::vector<Segment> left, right, top, bottom;
};

// For `platform` and every other entry of `platforms`, widened by `border` on all
// sides: a side whose edge line falls within the neighbour's widened span gets
// the neighbour's widened span on the other axis as a blank, in list order. The
// edge tests include both ends, so platforms that only touch count as neighbours.
BlankSegments GetBlankSegments(const PlatformData& platform, const std::vector<PlatformData>& platforms, float border);

// Cuts every blank out of the segments (in order along the axis); with no
// blanks the input comes back unchanged.
std::vector<Segment> GetSegments(const std::vector<Segment>& segments, const std::vector<Segment>& blanks);

// Adds the border walls ("BorderCollider") of `platform` to its borderColliders:
// one box per open stretch of each side, `thickness` deep, just outside the edge.
// The top platform keeps a bridge gap of 2 x bridgeWidth centred on its x in its
// top edge, the bottom platform the same in its bottom edge.
void AddColliders(PlatformData& platform, const std::vector<PlatformData>& platforms, float thickness,
                  bool isTopPlatform, bool isBotPlatform, float bridgeWidth);

// Adds the trees along the open stretches of `platform`, platformBorder inside
// its edges, with one wall ("TreeCollider") behind each line.
void AddSurroundingTrees(TreeSetupData& treeSetup, int treeMeshIndex, const PlatformData& platform,
                         const std::vector<PlatformData>& platforms, bool isTopPlatform, bool isBotPlatform,
                         float bridgeWidth);

// One line of trees from x0 to x1 at z (or along z at x), at most minD apart,
// named "Tree00", "Tree01", ... in generation order, and its wall.
void AddTreeRow(TreeSetupData& treeSetup, int treeMeshIndex, float x0, float x1, float z);
void AddTreeColumn(TreeSetupData& treeSetup, int treeMeshIndex, float x, float z0, float z1);

// Removes every generated tree and tree wall.
void ClearTrees(TreeSetupData& treeSetup);

// Gives every tree a shape picked from `meshCount` shapes. The pick is a hash of
// `seed` and the tree's place in the list, so regenerating gives the same shapes.
void InitTrees(TreeSetupData& treeSetup, uint32_t seed, int meshCount);

// The top platform is the first with the greatest z, the bottom one the first
// with the smallest z (the same one when there is only one).
size_t TopPlatformIndex(const std::vector<PlatformData>& platforms);
size_t BottomPlatformIndex(const std::vector<PlatformData>& platforms);

// Regenerates the trees and border walls of every platform of the environment.
void GenerateTrees(EnvironmentData& environment, float bridgeWidth, int meshCount);

// Everything generated in a stage template: GenerateTrees, then tree shapes
// seeded by the template's name.
void RegenerateStage(StageTemplate& stage);

// A stable 32-bit hash of a name (FNV-1a), for seeds that must not depend on
// the platform or the run.
uint32_t StableHash(std::string_view text);

// The bridge end walls. Expand widens the deck by expandAmount (keeping the
// authored width in scaleX), AddCollidersTopBotAndShrinkBack makes "ColliderS"
// and "ColliderN" across the widened deck at its south and north ends and puts
// the deck back to its width.
class BridgeShaper {
 public:
  explicit BridgeShaper(BridgeTemplate& bridge) : bridge_(bridge), scaleX_(bridge.width) {}

  void Expand();
  void Shrink();
  void AddCollidersTopBotAndShrinkBack(float thickness);

  // The width saved by Expand.
  float ScaleX() const { return scaleX_; }

 private:
  BridgeTemplate& bridge_;
  float scaleX_;
};

// Expand, then AddCollidersTopBotAndShrinkBack with the bridge's wall thickness.
void RegenerateBridge(BridgeTemplate& bridge);

}  // namespace hb
