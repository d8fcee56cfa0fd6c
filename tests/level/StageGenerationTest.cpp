/*
 * Checks the geometry generated for stages and bridges: which stretches of a platform's sides stay
 * open for a neighbour or a bridge, and where walls and trees stand on the rest. The tests climb
 * from cutting segments, through finding the blanks that neighbours cause, to the walls and trees
 * of whole platforms. They end with the seeded choice of tree shapes and the end walls of a
 * bridge. Expected positions are mostly worked out by hand from centres and sizes.
 */
#include "game/level/StageGeneration.h"
#include "game/prefabs/TreeShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hb {
namespace {

// The position is the centre and the sizes are full extents: Plat(2, 10, 20, 30) covers x from -8
// to 12 and z from -5 to 25. The list of border walls starts empty.
PlatformData Plat(float x, float z, float width, float length) {
  return PlatformData{GroundRect{x, z, width, length}, {}};
}

// Fixes the element type, so nested braces in the case table can only mean a list of segments.
std::vector<Segment> Segs(std::initializer_list<Segment> list) { return list; }

TEST(GetSegments, CutsEveryBlankOutOfTheSide) {
  struct Case {
    const char* what;
    std::vector<Segment> side, blanks, expected;
  };
  // Segments that merely touch cut nothing and leave no piece of zero length behind. In the row
  // with two whole pieces the blank ends at 5.5, between the second and third, so the third
  // survives uncut.
  const std::vector<Case> cases = {
      {"two blanks inside", Segs({{0, 10}}), Segs({{1, 2}, {5, 9}}), Segs({{0, 1}, {2, 5}, {9, 10}})},
      {"a blank over the whole side", Segs({{0, 10}}), Segs({{-1, 11}}), Segs({})},
      {"no blanks", Segs({{0, 10}, {12, 14}}), Segs({}), Segs({{0, 10}, {12, 14}})},
      {"a blank beyond the end", Segs({{0, 10}}), Segs({{11, 12}}), Segs({{0, 10}})},
      {"a blank before the start", Segs({{0, 10}}), Segs({{-3, -1}}), Segs({{0, 10}})},
      {"a blank over the end", Segs({{0, 10}}), Segs({{8, 12}}), Segs({{0, 8}})},
      {"a blank over the start", Segs({{0, 10}}), Segs({{-2, 3}}), Segs({{3, 10}})},
      {"a blank across two pieces", Segs({{0, 4}, {6, 10}}), Segs({{3, 7}}), Segs({{0, 3}, {7, 10}})},
      // The piece that moves into the removed one's place is tested too.
      {"a blank over two whole pieces", Segs({{0, 2}, {3, 5}, {6, 10}}), Segs({{-1, 5.5f}}), Segs({{6, 10}})},
      {"touching ends", Segs({{0, 10}}), Segs({{10, 12}}), Segs({{0, 10}})},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSegments(c.side, c.blanks), c.expected) << c.what;
}

TEST(GetBlankSegments, NeighboursWidenedByTheBorderBlankTheFacingSides) {
  // A lower and an upper platform, and a far one level with the lower's top edge.
  const std::vector<PlatformData> platforms = {Plat(0, 5, 10, 10), Plat(0, 15, 10, 10), Plat(30, 10, 4, 4)};
  // The border of 1 widens the neighbours: the upper platform's x span of -5 to 5 becomes -6 to 6,
  // and the far one's 28 to 32 becomes 27 to 33. Both reach the lower platform's top edge at z =
  // 10.
  const BlankSegments lower = GetBlankSegments(platforms[0], platforms, 1);
  // In list order: the upper platform's widened x span, then the far one's,
  // which lies beyond the side and so cuts nothing out of it.
  ASSERT_EQ(lower.top.size(), 2u);
  EXPECT_EQ(lower.top[0], (Segment{-6, 6}));
  EXPECT_EQ(lower.top[1], (Segment{27, 33}));
  EXPECT_EQ(GetSegments({{-5, 5}}, lower.top), (std::vector<Segment>{}));
  EXPECT_TRUE(lower.bottom.empty());
  // The upper platform's widened x span holds both side edges of the lower one.
  ASSERT_EQ(lower.left.size(), 1u);
  // This is the upper platform's z span, 10 to 20, widened by 1. The lower platform's side runs
  // from 0 to 10, so the blank covers its last unit.
  EXPECT_EQ(lower.left[0], (Segment{9, 21}));
  EXPECT_EQ(lower.right.size(), 1u);
  // Without a border the edges still count when they only touch.
  const BlankSegments upper = GetBlankSegments(platforms[1], platforms, 0);
  ASSERT_EQ(upper.bottom.size(), 2u);
  EXPECT_EQ(upper.bottom[0], (Segment{-5, 5}));
  EXPECT_EQ(upper.bottom[1], (Segment{28, 32}));
}

TEST(GetBlankSegments, PlatformsThatOnlyTouchCountAsNeighboursBothWays) {
  // The two meet at x = 0. The edge test has to include equality on both sides, or one of the
  // platforms would get a wall across the joint.
  const std::vector<PlatformData> platforms = {Plat(-5, 0, 10, 10), Plat(5, 0, 10, 10)};
  EXPECT_EQ(GetBlankSegments(platforms[0], platforms, 0).right.size(), 1u);
  EXPECT_EQ(GetBlankSegments(platforms[1], platforms, 0).left.size(), 1u);
}

TEST(AddColliders, SinglePlatformIsWalledAllRoundWithBridgeGapsAtBothEnds) {
  std::vector<PlatformData> platforms = {Plat(2, 10, 20, 30)};
  // The gap reaches 3.1 to either side of the centre x = 2, from -1.1 to 5.1. Wall centres stand
  // 1.1 outside the edge, half of the 2.2 passed in. The checks below rely on the order top,
  // bottom, left, right.
  AddColliders(platforms[0], platforms, 2.2f, true, true, kBridgeWidth);
  const std::vector<BoxData>& walls = platforms[0].borderColliders;
  ASSERT_EQ(walls.size(), 6u);
  for (const BoxData& wall : walls) {
    EXPECT_EQ(wall.name, "BorderCollider");
    EXPECT_FLOAT_EQ(wall.center.y, 2);
    EXPECT_FLOAT_EQ(wall.size.y, 5);
  }
  // Top: (-8, -1.1) and (5.1, 12), outside the edge z = 25.
  EXPECT_FLOAT_EQ(walls[0].center.x, (-8 + 2 - 3.1f) / 2);
  EXPECT_FLOAT_EQ(walls[0].size.x, 2 - 3.1f + 8);
  EXPECT_FLOAT_EQ(walls[0].center.z, 25 + 1.1f);
  EXPECT_FLOAT_EQ(walls[1].center.x - walls[1].size.x / 2 - (walls[0].center.x + walls[0].size.x / 2), 6.2f);
  // Bottom: the same gap, outside z = -5.
  EXPECT_FLOAT_EQ(walls[2].center.z, -5 - 1.1f);
  EXPECT_FLOAT_EQ(walls[3].center.x - walls[3].size.x / 2 - (walls[2].center.x + walls[2].size.x / 2), 6.2f);
  // Left and right: whole columns outside x = -8 and x = 12.
  EXPECT_FLOAT_EQ(walls[4].center.x, -8 - 1.1f);
  EXPECT_FLOAT_EQ(walls[4].size.z, 30);
  EXPECT_FLOAT_EQ(walls[5].center.x, 12 + 1.1f);
}

TEST(AddColliders, SharedEdgesGetNoWallsOrTrees) {
  EnvironmentData env;
  env.platforms = {Plat(-5, 0, 10, 12), Plat(5, 0, 10, 12)};
  GenerateTrees(env, kBridgeWidth, kTreeShapeCount);
  const float thickness = env.treeSetup.platformBorder * 2 + 1;
  // The shared edge is x = 0 for z in (-6, 6).
  for (const PlatformData& p : env.platforms) {
    for (const BoxData& wall : p.borderColliders) {
      // Two spans overlap when each starts before the other ends. The strict comparisons let a
      // wall pass that merely touches the band around the shared edge.
      const bool besideEdge =
          wall.center.x - wall.size.x / 2 < thickness && wall.center.x + wall.size.x / 2 > -thickness;
      const bool alongEdge = wall.center.z - wall.size.z / 2 < 6 && wall.center.z + wall.size.z / 2 > -6;
      EXPECT_FALSE(besideEdge && alongEdge) << "a wall at " << wall.center.x << ", " << wall.center.z;
    }
  }
  for (const TreeData& tree : env.treeSetup.trees) EXPECT_GT(std::abs(tree.x), 1.0f) << tree.name;
  // Keeps the loop above from passing on an empty list.
  EXPECT_FALSE(env.treeSetup.trees.empty());
}

TEST(AddColliders, StackedPlatformsLeaveTheSharedEdgeOpenBothWays) {
  EnvironmentData env;
  env.platforms = {Plat(0, 5, 16, 10), Plat(2, 17, 12, 14)};
  GenerateTrees(env, kBridgeWidth, kTreeShapeCount);
  // Nothing may stand across the joint z = 10 where the two overlap in x (-4..8).
  for (const PlatformData& p : env.platforms) {
    for (const BoxData& wall : p.borderColliders) {
      const bool acrossX = wall.center.x - wall.size.x / 2 < 8 && wall.center.x + wall.size.x / 2 > -4;
      const bool atJoint = std::abs(wall.center.z - 10) < wall.size.z / 2 + 0.01f;
      // Just the walls longer in x than in z count, since those would close the joint. A side wall
      // running along z may pass z = 10 at the edge of the overlap.
      EXPECT_FALSE(acrossX && atJoint && wall.size.x > wall.size.z)
          << "wall at " << wall.center.x << ", " << wall.center.z;
    }
  }
}

TEST(AddTreeRow, SpacesTreesAtMostMinDApartAndNamesThemInOrder) {
  TreeSetupData trees;
  trees.minD = 2;
  AddTreeRow(trees, 1, 0, 1.5f, 3);  // shorter than minD: one tree in the middle
  ASSERT_EQ(trees.trees.size(), 1u);
  EXPECT_FLOAT_EQ(trees.trees[0].x, 0.75f);
  EXPECT_FLOAT_EQ(trees.trees[0].z, 3);
  EXPECT_EQ(trees.trees[0].mesh, 1);
  AddTreeRow(trees, 1, 10, 14, 3);  // exactly 2 x minD: three trees
  ASSERT_EQ(trees.trees.size(), 4u);
  EXPECT_FLOAT_EQ(trees.trees[1].x, 10);
  EXPECT_FLOAT_EQ(trees.trees[2].x, 12);
  EXPECT_FLOAT_EQ(trees.trees[3].x, 14);
  AddTreeColumn(trees, 1, -4, 0, 13);  // floor(13 / 2) + 1 = 7 trees
  ASSERT_EQ(trees.trees.size(), 11u);
  // Numbering runs on across rows and columns: 1 + 3 + 7 trees give Tree00 to Tree10, padded to
  // two digits.
  EXPECT_EQ(trees.trees[0].name, "Tree00");
  EXPECT_EQ(trees.trees[9].name, "Tree09");
  EXPECT_EQ(trees.trees[10].name, "Tree10");
  EXPECT_FLOAT_EQ(trees.trees[10].z, 13);
  // There is one collider to a row or column, half a unit longer at both ends than the line: the
  // row from 10 to 14 gets 5, the column from 0 to 13 gets 14.
  ASSERT_EQ(trees.colliders.size(), 3u);
  EXPECT_EQ(trees.colliders[1].name, "TreeCollider");
  EXPECT_EQ(trees.colliders[1].center, (Vector3{12, 2, 3}));
  EXPECT_EQ(trees.colliders[1].size, (Vector3{5, 5, 1}));
  EXPECT_EQ(trees.colliders[2].center, (Vector3{-4, 2, 6.5f}));
  EXPECT_EQ(trees.colliders[2].size, (Vector3{1, 5, 14}));
}

TEST(AddSurroundingTrees, KeepsTheBridgeGapAndTheCornersFree) {
  TreeSetupData trees;
  trees.minD = 2;
  trees.platformBorder = 0.5f;
  const std::vector<PlatformData> platforms = {Plat(0, 0, 20, 20)};
  AddSurroundingTrees(trees, 0, platforms[0], platforms, true, true, kBridgeWidth);
  // Lines run 0.5 inside the edge, at 9.5, and end at about 8.086. The last trees of a row and a
  // column are then 1.414 apart in both x and z, which makes a distance of 2, equal to minD.
  const float lineEnd = 10 - 0.5f - 2 * 0.7071f;  // the lines stop short of the corners
  for (const TreeData& tree : trees.trees) {
    // Column trees end near 8.086 in z, so a z of 9.5 marks a tree as part of a row.
    const bool onRow = std::abs(std::abs(tree.z) - 9.5f) < 1e-4f;
    const float along = onRow ? tree.x : tree.z;
    EXPECT_LE(std::abs(along), lineEnd + 1e-4f) << tree.name << " stands in a corner";
    if (onRow) {
      EXPECT_GE(std::abs(tree.x), kBridgeWidth + 0.5f - 1e-4f) << tree.name << " stands in the bridge gap";
    }
  }
  EXPECT_EQ(trees.colliders.size(), 6u);  // two pieces in each row, one column each side
}

TEST(InitTrees, PicksTheSameShapesForTheSameSeed) {
  TreeSetupData trees;
  trees.minD = 1;
  AddTreeRow(trees, 0, 0, 40, 0);
  // The copy is taken before the shapes are picked, so both lists start out equal and the seed is
  // all they share afterwards.
  TreeSetupData again = trees;
  InitTrees(trees, StableHash("meadow_01"), kTreeShapeCount);
  InitTrees(again, StableHash("meadow_01"), kTreeShapeCount);
  bool varied = false;
  for (size_t i = 0; i < trees.trees.size(); ++i) {
    EXPECT_EQ(trees.trees[i].mesh, again.trees[i].mesh);
    EXPECT_GE(trees.trees[i].mesh, 0);
    EXPECT_LT(trees.trees[i].mesh, kTreeShapeCount);
    varied = varied || trees.trees[i].mesh != trees.trees[0].mesh;
  }
  // Guards against a choice that repeats perfectly because it gives the whole row one shape.
  EXPECT_TRUE(varied);
}

TEST(BridgeShaper, EndWallsSpanTheWidenedDeckAndTheDeckShrinksBack) {
  BridgeTemplate bridge;
  bridge.length = 8;
  bridge.width = 2.5f;
  bridge.expandAmount = 2;
  bridge.sideColliders = {BoxData{"RailL", {-1.35f, 0.6f, 0}, {0.2f, 1.2f, 8}},
                          BoxData{"RailR", {1.35f, 0.6f, 0.5f}, {0.2f, 1.2f, 7}}};
  BridgeShaper shaper(bridge);
  shaper.Expand();
  EXPECT_FLOAT_EQ(bridge.width, 4.5f);
  EXPECT_FLOAT_EQ(shaper.ScaleX(), 2.5f);
  // The walls have to be made before the deck shrinks: their width of 5.5 is the expanded 4.5 plus
  // 1, not the final 2.5 plus 1.
  shaper.AddCollidersTopBotAndShrinkBack(1);
  EXPECT_FLOAT_EQ(bridge.width, 2.5f);
  ASSERT_TRUE(bridge.colliderS && bridge.colliderN);
  EXPECT_EQ(bridge.colliderS->name, "ColliderS");
  EXPECT_EQ(bridge.colliderS->size, (Vector3{5.5f, 5, 1}));
  // RailR starts at 0.5 - 3.5 = -3, so RailL's end at -4 decides and the wall sits at -3.5. The
  // north wall takes the deck's end, 8 / 2 = 4, with no half thickness taken off.
  EXPECT_FLOAT_EQ(bridge.colliderS->center.z, -4 + 0.5f);  // the lowest rail end plus half the thickness
  EXPECT_FLOAT_EQ(bridge.colliderN->center.z, 4);
  EXPECT_FLOAT_EQ(bridge.colliderN->center.y, 2);
}

TEST(BridgeShaper, WithoutRailsTheSouthWallSitsAtTheDeckEnd) {
  BridgeTemplate bridge;
  bridge.length = 10;
  RegenerateBridge(bridge);
  // With no rail end to go by, the south wall takes the deck's end, -10 / 2, again without the
  // half thickness.
  EXPECT_FLOAT_EQ(bridge.colliderS->center.z, -5);
  EXPECT_FLOAT_EQ(bridge.colliderN->center.z, 5);
}

}  // namespace
}  // namespace hb
