/*
 * Turns platform rectangles into walls and trees by cutting intervals: each side of a platform is
 * a stretch on one axis, neighbours and the bridge are blanks on it, and what remains gets boxes
 * and trees. GetBlankSegments feeds GetSegments, once for the walls and once, with other margins,
 * for the trees. Rectangles are only read, so the order of platforms does not change what counts
 * as a neighbour. The add functions append, so GenerateTrees empties the old lists first, and
 * InitTrees then sets shapes on the finished list. Bridge end walls are made separately, on a deck
 * widened for the moment.
 */
#include "game/level/StageGeneration.h"

#include "game/prefabs/TreeShapes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

// A piece of no length holds neither a wall nor a tree.
constexpr float kMinPieceLength = 1e-4f;

bool Within(float value, float low, float high) { return value >= low && value <= high; }

// Pads to two digits, so 7 gives "Tree07" and 12 gives "Tree12"; from 100 on the name simply grows
// longer.
std::string TreeName(size_t index) { return index < 10 ? fmt::format("Tree0{}", index) : fmt::format("Tree{}", index); }

// The name comes from the list's size before the push, so a tree's number equals its index. That
// holds only while trees are appended to a list that started empty.
void AddTree(TreeSetupData& treeSetup, int treeMeshIndex, float x, float z) {
  treeSetup.trees.push_back(TreeData{TreeName(treeSetup.trees.size()), x, z, treeMeshIndex});
}

// Tree positions along a line from a to b: floor(|b - a| / minD) + 1 of them,
// evenly spaced from a to b, or one in the middle.
std::vector<float> TreeStations(float a, float b, float minD) {
  // Rounding down keeps neighbours at least minD apart: from 0 to 5 with minD 2 gives floor(2.5) +
  // 1 = 3 trees at 0, 2.5 and 5. minD divides here, so it must be above zero.
  const int count = static_cast<int>(std::floor(std::abs(b - a) / minD)) + 1;
  std::vector<float> stations;
  // A line shorter than minD has one tree, and the step below would divide by count - 1 = 0.
  if (count == 1) {
    stations.push_back((a + b) * 0.5f);
    return stations;
  }
  const float step = (b - a) / static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) stations.push_back(a + step * static_cast<float>(i));
  return stations;
}

}  // namespace

BlankSegments GetBlankSegments(const PlatformData& platform, const std::vector<PlatformData>& platforms, float border) {
  BlankSegments blanks;
  const GroundRect& p = platform.rect;
  for (const PlatformData& other : platforms) {
    // The platform is recognised by its address, so it must be an element of `platforms` itself. A
    // copy would count as its own neighbour and blank out all four of its sides.
    if (&other == &platform) continue;
    const float qxL = other.rect.Left() - border;
    const float qxR = other.rect.Right() + border;
    const float qzB = other.rect.Bottom() - border;
    const float qzT = other.rect.Top() + border;
    // Only one axis is tested here. A neighbour that spans this edge's x but lies far off in z
    // still adds a blank, which then misses the side's own z range, so GetSegments leaves the side
    // whole.
    if (Within(p.Left(), qxL, qxR)) blanks.left.push_back({qzB, qzT});
    if (Within(p.Right(), qxL, qxR)) blanks.right.push_back({qzB, qzT});
    if (Within(p.Top(), qzB, qzT)) blanks.top.push_back({qxL, qxR});
    if (Within(p.Bottom(), qzB, qzT)) blanks.bottom.push_back({qxL, qxR});
  }
  return blanks;
}

// Applies the blanks one after another, each to all pieces left by those before, so blanks may
// overlap and come in any order. For example, 0 to 10 with blanks 2 to 4 and 8 to 12 becomes 0 to
// 2 and 4 to 10, then 0 to 2 and 4 to 8. A blank that ends exactly at a piece's end can leave a
// piece of no length, which callers must filter out.
std::vector<Segment> GetSegments(const std::vector<Segment>& segments, const std::vector<Segment>& blanks) {
  if (blanks.empty()) return segments;
  std::vector<Segment> pieces = segments;
  for (const Segment& blank : blanks) {
    const float b0 = blank.start, b1 = blank.end;
    size_t i = 0;
    while (i < pieces.size()) {
      const float s0 = pieces[i].start, s1 = pieces[i].end;
      if (b1 > s1) {
        if (b0 > s1) {
          ++i;  // the blank lies beyond this piece
        } else if (b0 > s0) {
          pieces[i].end = b0;  // it cuts the piece's end
          ++i;
        } else {
          // The index stays put, because after the erase the next piece sits at this position.
          pieces.erase(pieces.begin() + static_cast<long>(i));  // it covers the piece
        }
      } else if (b1 <= s0) {
        ++i;  // the blank lies before this piece
      } else if (b0 > s0) {
        pieces[i].end = b0;  // it lies inside: split, go on after the first part
        pieces.insert(pieces.begin() + static_cast<long>(i) + 1, Segment{b1, s1});
        // The second part starts at b1, so the next pass sees this same blank as lying before it
        // and moves on.
        ++i;
      } else {
        pieces[i].start = b1;  // it cuts the piece's start
        ++i;
      }
    }
  }
  return pieces;
}

void AddColliders(PlatformData& platform, const std::vector<PlatformData>& platforms, float thickness,
                  bool isTopPlatform, bool isBotPlatform, float bridgeWidth) {
  // A border of 0 takes neighbours at their true size, so the wall opens exactly where the two
  // platforms meet.
  BlankSegments blanks = GetBlankSegments(platform, platforms, 0);
  const GroundRect r = platform.rect;
  // The bridge gap is just one more blank. On a top edge from -6 to 6 with x = 0 and bridgeWidth
  // 3.1, it leaves two walls, -6 to -3.1 and 3.1 to 6, each 2.9 long.
  if (isTopPlatform) blanks.top.push_back({r.x - bridgeWidth, r.x + bridgeWidth});
  if (isBotPlatform) blanks.bottom.push_back({r.x - bridgeWidth, r.x + bridgeWidth});
  const auto addRow = [&](const Segment& piece, float z) {
    if (piece.end - piece.start < kMinPieceLength) return;
    platform.borderColliders.push_back(BoxData{"BorderCollider",
                                               {(piece.start + piece.end) * 0.5f, kGeneratedWallCenterY, z},
                                               {piece.end - piece.start, kGeneratedWallHeight, thickness}});
  };
  const auto addColumn = [&](const Segment& piece, float x) {
    if (piece.end - piece.start < kMinPieceLength) return;
    platform.borderColliders.push_back(BoxData{"BorderCollider",
                                               {x, kGeneratedWallCenterY, (piece.start + piece.end) * 0.5f},
                                               {thickness, kGeneratedWallHeight, piece.end - piece.start}});
  };
  // Moving the centre out by half the thickness puts the wall's inner face on the platform's edge,
  // so the walkable area keeps its full size. The other three sides do the same in their own
  // direction.
  for (const Segment& piece : GetSegments({{r.Left(), r.Right()}}, blanks.top))
    addRow(piece, r.Top() + thickness * 0.5f);
  for (const Segment& piece : GetSegments({{r.Left(), r.Right()}}, blanks.bottom))
    addRow(piece, r.Bottom() - thickness * 0.5f);
  for (const Segment& piece : GetSegments({{r.Bottom(), r.Top()}}, blanks.left))
    addColumn(piece, r.Left() - thickness * 0.5f);
  for (const Segment& piece : GetSegments({{r.Bottom(), r.Top()}}, blanks.right))
    addColumn(piece, r.Right() + thickness * 0.5f);
}

void AddTreeRow(TreeSetupData& treeSetup, int treeMeshIndex, float x0, float x1, float z) {
  for (float x : TreeStations(x0, x1, treeSetup.minD)) AddTree(treeSetup, treeMeshIndex, x, z);
  // The wall reaches half its thickness past the first and last positions: for a line from 0 to 5
  // it is 6 long, from -0.5 to 5.5.
  treeSetup.colliders.push_back(
      BoxData{"TreeCollider",
              {(x0 + x1) * 0.5f, kGeneratedWallCenterY, z},
              {x1 - x0 + kTreeColliderThickness, kGeneratedWallHeight, kTreeColliderThickness}});
}

void AddTreeColumn(TreeSetupData& treeSetup, int treeMeshIndex, float x, float z0, float z1) {
  for (float z : TreeStations(z0, z1, treeSetup.minD)) AddTree(treeSetup, treeMeshIndex, x, z);
  treeSetup.colliders.push_back(
      BoxData{"TreeCollider",
              {x, kGeneratedWallCenterY, (z0 + z1) * 0.5f},
              {kTreeColliderThickness, kGeneratedWallHeight, z1 - z0 + kTreeColliderThickness}});
}

void AddSurroundingTrees(TreeSetupData& treeSetup, int treeMeshIndex, const PlatformData& platform,
                         const std::vector<PlatformData>& platforms, bool isTopPlatform, bool isBotPlatform,
                         float bridgeWidth) {
  const float border = treeSetup.platformBorder;
  // minD divided by the square root of 2. A row and a column each stop this far from the corner
  // where their lines would meet, so their end trees are minD apart: with minD 2, 1.414 along each
  // axis makes a distance of 2.
  const float diagonal = treeSetup.minD * 0.7071f;
  // The trees stand `border` inside the edge, so that much is taken off the diagonal spacing when
  // a neighbour's rectangle is grown.
  BlankSegments blanks = GetBlankSegments(platform, platforms, diagonal - border);
  const GroundRect r = platform.rect;
  // Wider than the gap in the border walls by `border` on each side, so the tree lines stop short
  // of the bridge opening.
  const Segment gap{r.x - bridgeWidth - border, r.x + bridgeWidth + border};
  if (isTopPlatform) blanks.top.push_back(gap);
  if (isBotPlatform) blanks.bottom.push_back(gap);
  // Lines shortened by the diagonal spacing at both ends keep the corners free.
  const Segment xLine{r.Left() + border + diagonal, r.Right() - border - diagonal};
  // On a platform too small for both margins the start passes the end. The piece then has a
  // negative length and `usable` drops it.
  const Segment zLine{r.Bottom() + border + diagonal, r.Top() - border - diagonal};
  const auto usable = [](const Segment& piece) { return piece.end - piece.start >= kMinPieceLength; };
  for (const Segment& piece : GetSegments({xLine}, blanks.top))
    if (usable(piece)) AddTreeRow(treeSetup, treeMeshIndex, piece.start, piece.end, r.Top() - border);
  for (const Segment& piece : GetSegments({xLine}, blanks.bottom))
    if (usable(piece)) AddTreeRow(treeSetup, treeMeshIndex, piece.start, piece.end, r.Bottom() + border);
  for (const Segment& piece : GetSegments({zLine}, blanks.left))
    if (usable(piece)) AddTreeColumn(treeSetup, treeMeshIndex, r.Left() + border, piece.start, piece.end);
  for (const Segment& piece : GetSegments({zLine}, blanks.right))
    if (usable(piece)) AddTreeColumn(treeSetup, treeMeshIndex, r.Right() - border, piece.start, piece.end);
}

void ClearTrees(TreeSetupData& treeSetup) {
  treeSetup.trees.clear();
  treeSetup.colliders.clear();
}

// Reading the bytes as unsigned char matters: plain char is signed on some platforms, and names
// with bytes above 127 would hash differently there.
uint32_t StableHash(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

void InitTrees(TreeSetupData& treeSetup, uint32_t seed, int meshCount) {
  // Shapes stay as they are when there is nothing to pick from; the remainder below would
  // otherwise divide by zero.
  if (meshCount <= 0) return;
  for (size_t i = 0; i < treeSetup.trees.size(); ++i) {
    // A short integer mix (from MurmurHash3's finaliser) of the seed and the index.
    uint32_t h = seed ^ static_cast<uint32_t>(i * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // The remainder is taken while the hash is still unsigned, so the result lies in 0 to
    // meshCount - 1. Converting to int first could give a negative shape.
    treeSetup.trees[i].mesh = static_cast<int>(h % static_cast<uint32_t>(meshCount));
  }
}

// The strict comparison keeps the first platform on a tie. An empty list also returns 0, so
// callers must check for that before indexing, as GenerateTrees does.
size_t TopPlatformIndex(const std::vector<PlatformData>& platforms) {
  size_t top = 0;
  for (size_t i = 1; i < platforms.size(); ++i)
    if (platforms[i].rect.z > platforms[top].rect.z) top = i;
  return top;
}

size_t BottomPlatformIndex(const std::vector<PlatformData>& platforms) {
  size_t bottom = 0;
  for (size_t i = 1; i < platforms.size(); ++i)
    if (platforms[i].rect.z < platforms[bottom].rect.z) bottom = i;
  return bottom;
}

void GenerateTrees(EnvironmentData& environment, float bridgeWidth, int meshCount) {
  TreeSetupData& trees = environment.treeSetup;
  const int treeMeshIndex = meshCount > 0 ? environment.treeMeshIndex % meshCount : 0;
  // Cleared before the check for platforms, so an environment without any ends up with no trees.
  // Tree numbering also restarts at 0 here.
  ClearTrees(trees);
  std::vector<PlatformData>& platforms = environment.platforms;
  if (platforms.empty()) return;
  const size_t top = TopPlatformIndex(platforms);
  const size_t bottom = BottomPlatformIndex(platforms);
  const float thickness = trees.platformBorder * 2 + 1;
  for (size_t i = 0; i < platforms.size(); ++i) {
    // AddColliders only appends, so without this each regeneration would stack another set of
    // walls on the last.
    platforms[i].borderColliders.clear();
    AddColliders(platforms[i], platforms, thickness, i == top, i == bottom, bridgeWidth);
    AddSurroundingTrees(trees, treeMeshIndex, platforms[i], platforms, i == top, i == bottom, bridgeWidth);
  }
}

// The order matters: InitTrees replaces the provisional shape index on trees that GenerateTrees
// has just made. Renaming a stage changes the seed and with it the shapes.
void RegenerateStage(StageTemplate& stage) {
  GenerateTrees(stage.environment, kBridgeWidth, kTreeShapeCount);
  InitTrees(stage.environment.treeSetup, StableHash(stage.name), kTreeShapeCount);
}

// Call once before each Shrink. A second call would save the already widened width: 6 with
// expandAmount 1 goes to 7, then 8, and Shrink would return to 7 instead of 6.
void BridgeShaper::Expand() {
  scaleX_ = bridge_.width;
  bridge_.width += bridge_.expandAmount;
}

void BridgeShaper::Shrink() { bridge_.width = scaleX_; }

void BridgeShaper::AddCollidersTopBotAndShrinkBack(float thickness) {
  const float x0 = -bridge_.width * 0.5f;
  const float x1 = bridge_.width * 0.5f;
  float zS = -bridge_.length * 0.5f;
  if (!bridge_.sideColliders.empty()) {
    float lowest = bridge_.sideColliders.front().center.z - bridge_.sideColliders.front().size.z * 0.5f;
    for (const BoxData& child : bridge_.sideColliders) lowest = std::min(lowest, child.center.z - child.size.z * 0.5f);
    // Lines up the south wall's outer face with the southernmost end of the side walls. If they
    // reach z = -6 and thickness is 1, the centre is -5.5 and the wall fills -6 to -5.
    zS = lowest + thickness * 0.5f;
  }
  const float zN = bridge_.length * 0.5f;
  // Half a thickness sticks out beyond the widened deck on both sides, so a deck 7 wide with
  // thickness 1 gets walls 8 wide.
  const Vector3 size{x1 - x0 + thickness, kGeneratedWallHeight, thickness};
  bridge_.colliderS = BoxData{"ColliderS", {(x0 + x1) * 0.5f, kGeneratedWallCenterY, zS}, size};
  bridge_.colliderN = BoxData{"ColliderN", {(x0 + x1) * 0.5f, kGeneratedWallCenterY, zN}, size};
  // The end walls keep the widened size while the deck returns to the saved width. Without this,
  // every regeneration would start from a wider deck.
  Shrink();
}

void RegenerateBridge(BridgeTemplate& bridge) {
  BridgeShaper shaper(bridge);
  shaper.Expand();
  shaper.AddCollidersTopBotAndShrinkBack(bridge.wallThickness);
}

}  // namespace hb
