/*
 * Builds small navigation meshes from slabs, boxes and triangles and checks the paths, nearest
 * points and failures that come back. Tests fill the fixture's shared input, call Build, then
 * query; a change to the input is followed by another Build before the next query. A failed build
 * leaves the previous mesh in place, which one test proves and another has to allow for by
 * clearing first.
 */
#include "NavTestWorld.h"

#include "engine/core/Log.h"

#include <cmath>

namespace hb::test {
namespace {

// Island A spans z 0..10, island B z 14..24; a bridge joins them on demand.
class IslandsTest : public NavigationTest {
 protected:
  IslandsTest() {
    input.walkableBoxes = {Slab(-5, 5, 0, 10), Slab(-5, 5, 14, 24)};
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(Build());
  }
  // Reaches 1 unit into each island, so that the strip lost along the edges does not cut it off.
  // Only the input changes; the mesh needs another Build.
  void AddBridge() { input.walkableBoxes.push_back(Slab(-1.5f, 1.5f, 9, 15)); }
};

TEST_F(IslandsTest, PathOnOneIslandIsCompleteFromStartToTarget) {
  EXPECT_EQ(navigation.CalculatePath({-3, 0, 1}, {3, 0, 9}, path), NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_LT(glm::distance(path.corners.front(), Vector3(-3, 0, 1)), 0.15f);
  EXPECT_LT(glm::distance(path.corners.back(), Vector3(3, 0, 9)), 0.15f);
  // The offset is 6 in x and 8 in z, so the length should be 10.
  EXPECT_NEAR(path.Length(), glm::distance(Vector3(-3, 0, 1), Vector3(3, 0, 9)), 0.2f) << "open floor: a straight line";
}

TEST_F(IslandsTest, SecondIslandIsPartialUntilABridgeIsBuilt) {
  EXPECT_EQ(navigation.CalculatePath({0, 0, 2}, {0, 0, 20}, path), NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_LT(path.corners.back().z, 10.0f) << "a partial path ends where island A stops";
  EXPECT_GT(path.corners.back().z, 9.0f);

  AddBridge();
  ASSERT_TRUE(Build());
  EXPECT_EQ(navigation.CalculatePath({0, 0, 2}, {0, 0, 20}, path), NavPathStatus::Complete);
  EXPECT_LT(glm::distance(path.corners.back(), Vector3(0, 0, 20)), 0.15f);
  // Along the west side the path bends onto the bridge and off it again.
  EXPECT_EQ(navigation.CalculatePath({-4, 0, 2}, {-4, 0, 22}, path), NavPathStatus::Complete);
  // Corners over the gap must lie on the bridge, which is 1.5 wide to either side of x = 0.
  for (const Vector3& corner : path.corners)
    if (corner.z > 10 && corner.z < 14) {
      EXPECT_LT(std::abs(corner.x), 1.5f);
    }
  EXPECT_GT(path.corners.size(), 2u);
}

TEST_F(IslandsTest, NoPathWithoutAMeshOrToATargetFarFromIt) {
  // Island B ends at z = 24, so the target has no mesh within 16 units: that gives None, where a
  // target on the other island gives Partial.
  EXPECT_EQ(navigation.CalculatePath({0, 0, 2}, {0, 0, 40}, path), NavPathStatus::None);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(navigation.CalculatePath({0, 30, 2}, {0, 0, 5}, path), NavPathStatus::None) << "start far above";
  navigation.Clear();
  EXPECT_FALSE(navigation.HasMesh());
  EXPECT_EQ(navigation.CalculatePath({0, 0, 2}, {0, 0, 5}, path), NavPathStatus::None);
}

TEST_F(IslandsTest, TargetJustOffTheEdgeCountsAsReached) {
  // The hero pressed against an edge stands in the strip the agent radius
  // takes off the mesh; guards must still see him as reachable.
  EXPECT_EQ(navigation.CalculatePath({0, 0, 2}, {0, 0, 10.2f}, path), NavPathStatus::Complete);
  EXPECT_EQ(navigation.CalculatePath({0, 0, 2}, {4.9f, 0, 5}, path), NavPathStatus::Complete);
}

struct SampleCase {
  const char* name;
  Vector3 point;
  float maxDistance;
  bool found;
  Vector3 expected;
};

TEST_F(IslandsTest, SamplePositionFindsTheNearestPointWithinTheDistanceOnly) {
  // The mesh keeps the agent radius off an edge, and the edge voxel.
  const float inset = settings.agentRadius + settings.cellSize;
  // In the gap case z = 12.8 is 2.8 from island A but 1.2 from island B, so B wins, at 1.2 plus
  // the inset.
  const SampleCase cases[] = {
      {"above, within", {1, 1, 5}, 2, true, {1, 0, 5}},
      {"above, beyond", {1, 1, 5}, 0.5f, false, {}},
      {"below, within", {1, -1.5f, 5}, 2, true, {1, 0, 5}},
      {"beside, within", {7, 0, 5}, 3, true, {5 - inset, 0, 5}},
      {"beside, beyond", {7, 0, 5}, 1.5f, false, {}},
      {"in the gap, nearest island", {0, 0, 12.8f}, 2, true, {0, 0, 14 + inset}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavHit hit;
    // A value no case expects, so that a write on a miss would show.
    hit.position = {99, 99, 99};
    EXPECT_EQ(navigation.SamplePosition(c.point, c.maxDistance, hit), c.found);
    if (c.found) {
      EXPECT_LT(glm::distance(hit.position, c.expected), 0.15f);
      EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
      EXPECT_LE(hit.distance, c.maxDistance);
    } else {
      EXPECT_EQ(hit.position, Vector3(99, 99, 99)) << "a miss leaves the hit alone";
    }
  }
}

struct ObstacleCase {
  const char* name;
  Vector3 center;
  Vector3 size;
  float yaw;
};

TEST_F(NavigationTest, ObstaclesAreCarvedOutAndPathsGoAroundThem) {
  // The sunk wall spans y -1..2, right through the slab. Each obstacle leaves room on both sides
  // of the 12 wide floor, so a way round exists.
  const ObstacleCase cases[] = {
      {"wall", {0, 1, 6}, {6, 2, 1}, 0},
      {"low crate, under the climb height", {0, 0.1f, 6}, {5, 0.2f, 2}, 0},
      {"turned wall", {0, 1, 6}, {6, 2, 1}, 30},
      {"wall sunk into the floor", {0, 0.5f, 6}, {6, 3, 1}, 0},
  };
  for (const ObstacleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NavBox obstacle = NavBox::FromCenterSize(c.center, c.size, Math::FromEuler({0, c.yaw, 0}));
    input.walkableBoxes = {Slab(-6, 6, 0, 12)};
    input.obstacleBoxes = {obstacle};
    ASSERT_TRUE(Build());
    // The crate's top is only 0.2 above the floor, so with a reach of 0.3 this probe would also
    // notice floor left under it.
    EXPECT_FALSE(OnMesh({c.center.x, c.center.y + c.size.y / 2, c.center.z}, 0.3f)) << "no mesh on top";
    EXPECT_FALSE(OnMesh({c.center.x, 0, c.center.z}, 0.3f)) << "no mesh underneath";

    ASSERT_EQ(navigation.CalculatePath({0, 0, 2}, {0, 0, 10}, path), NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u) << "the straight line is blocked";
    // Walk every segment: nothing comes closer to the obstacle than the
    // radius, less what outline simplification may cut off a corner.
    const float clearance = settings.agentRadius - settings.edgeMaxError;
    for (std::size_t i = 1; i < path.corners.size(); ++i)
      for (float t = 0; t <= 1; t += 0.02f) {
        const Vector3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
        // The size goes along because the check works in the box's unit cube and needs it to turn
        // offsets back into world lengths.
        EXPECT_FALSE(NearFootprint(obstacle, c.size, p, clearance)) << p.x << ", " << p.z;
      }
  }
}

TEST_F(NavigationTest, ObstacleHighOverheadLeavesTheFloorWalkable) {
  input.walkableBoxes = {Slab(-5, 5, 0, 10)};
  // Undersides are at 2.5 - 0.25 = 2.25 and 1.2 - 0.2 = 1; the agent height has to lie between the
  // two for both checks to hold.
  input.obstacleBoxes = {
      NavBox::FromCenterSize({0, 2.5f, 5}, {10, 0.5f, 2}),  // a beam with room under it
      NavBox::FromCenterSize({-3, 1.2f, 2}, {2, 0.4f, 2}),  // a shelf too low to pass under
  };
  ASSERT_TRUE(Build());
  EXPECT_TRUE(OnMesh({0, 0, 5}));
  EXPECT_FALSE(OnMesh({-3, 0, 2}, 0.3f));
}

struct WindingCase {
  const char* name;
  bool up;
};

TEST_F(NavigationTest, WalkableTrianglesCountOnlyWhenWoundUp) {
  // For a, b, c the cross product (b - a) x (c - a) has y = 8 * 8 = 64, which points up; swapping
  // two corners makes it -64.
  const Vector3 a{0, 0, 0}, b{0, 0, 8}, c{8, 0, 8}, d{8, 0, 0};
  for (const WindingCase& w : {WindingCase{"normal up", true}, WindingCase{"normal down", false}}) {
    SCOPED_TRACE(w.name);
    // Needed for the second pass: its build fails and would otherwise leave the first pass's mesh
    // for the probe to find.
    navigation.Clear();
    input.walkableTriangles =
        w.up ? std::vector<NavTriangle>{{a, b, c}, {a, c, d}} : std::vector<NavTriangle>{{a, c, b}, {a, d, c}};
    LogCapture log;
    EXPECT_EQ(Build(), w.up);
    EXPECT_EQ(OnMesh({4, 0, 4}), w.up);
    if (!w.up) {
      EXPECT_TRUE(log.Contains("no walkable area is left"));
    }
  }
}

struct BadSettingsCase {
  const char* name;
  void (*spoil)(NavBuildSettings&);
  const char* message;
};

TEST_F(IslandsTest, FailedBuildSaysWhyAndKeepsTheMeshItHad) {
  // Each case spoils one field of default settings. The radius of 6 fails differently: the value
  // itself is accepted, but 6 off both sides of a 10 wide island leaves nothing.
  const BadSettingsCase cases[] = {
      {"cell size", [](NavBuildSettings& s) { s.cellSize = 0; }, "NavBuildSettings.cellSize must be"},
      {"slope", [](NavBuildSettings& s) { s.agentMaxSlope = 120; }, "NavBuildSettings.agentMaxSlope must be between"},
      {"height", [](NavBuildSettings& s) { s.agentHeight = std::nanf(""); }, "NavBuildSettings.agentHeight must be"},
      {"radius wider than every platform", [](NavBuildSettings& s) { s.agentRadius = 6; }, "no walkable area is left"},
  };
  const int generation = navigation.Generation();
  for (const BadSettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavBuildSettings bad;
    c.spoil(bad);
    LogCapture log;
    EXPECT_FALSE(navigation.Build(input, bad));
    EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  struct InputCase {
    const char* name;
    NavBuildInput input;
    const char* message;
  };
  // The stray pair holds only two 10 x 10 platforms, but the area around both is 2010 x 2010
  // units.
  const InputCase inputs[] = {
      {"nothing walkable", NavBuildInput{{}, {}, {Slab(0, 1, 0, 1)}}, "no walkable geometry"},
      {"not a number", NavBuildInput{{NavBox::FromCenterSize({std::nanf(""), 0, 0}, {1, 1, 1})}, {}, {}},
       "walkable geometry has a coordinate that is not a finite number"},
      {"stray platform far away", NavBuildInput{{Slab(0, 10, 0, 10), Slab(2000, 2010, 2000, 2010)}, {}, {}},
       "raise cellSize or leave far-away geometry out"},
  };
  for (const InputCase& c : inputs) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_FALSE(navigation.Build(c.input, settings));
    EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  // Seven builds have failed by now, and none of them may count as a new mesh.
  EXPECT_EQ(navigation.Generation(), generation);
  EXPECT_EQ(navigation.CalculatePath({0, 0, 2}, {0, 0, 8}, path), NavPathStatus::Complete) << "old mesh still serves";
}

}  // namespace
}  // namespace hb::test
