/*
 * Builds small corridor stages with a guard or a camera in them and asserts what the fair-route
 * search makes of each: whether a way past the watchers is found, how long it is, how much waiting
 * it holds and how near it comes to being seen. Corridor() supplies the bare stage, a test adds
 * watchers and cover, and Check() builds the navigation mesh and runs the search on it. A last
 * test takes the distance to a watcher's fan by itself, with points whose answers follow from
 * plain geometry.
 */
#include "game/level/StageGeneration.h"
#include "game/level/StageNavigation.h"
#include "game/security/StageFairness.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

// A corridor 8 wide and 24 long, entered at its back edge and left at its front.
StageTemplate Corridor() {
  StageTemplate stage;
  stage.name = "corridor";
  // The rectangle is given by its centre and size, so the floor runs from -4 to 4 in x and from 0
  // to 24 in z. The exit at z = 23 lies one unit inside the front edge.
  stage.environment.platforms.push_back({GroundRect{0, 12, 8, 24}, {}});
  stage.environment.end.position = {0, 0, 23};
  RegenerateStage(stage);
  return stage;
}

GuardSetData StandingGuard(const Vector3& at, float angle1, float angle2) {
  GuardSetData set;
  set.position = at;
  // The guard starts at the middle of his turning range: 170 and 190 give 180, which faces -z,
  // back towards the entrance.
  set.guardYaw = (angle1 + angle2) * 0.5f;
  PatrolPointData point;
  point.isSpawnPoint = point.isStopPoint = true;
  point.turns = 1;
  point.interval = 0.5f;
  point.angle1 = angle1;
  point.angle2 = angle2;
  set.patrolPoints.push_back(point);
  return set;
}

FairRoute Check(const StageTemplate& stage) {
  const StageNavMesh navMesh(stage);
  EXPECT_TRUE(navMesh.Built());
  return FindFairRoute(stage, navMesh,
                       [&](const Vector3& from, const Vector3& to) { return navMesh.PathCorners(from, to); });
}

TEST(StageFairness, AnEmptyStageIsCrossedStraightWithoutWaiting) {
  const FairRoute route = Check(Corridor());
  ASSERT_TRUE(route.found) << route.failure;
  EXPECT_NEAR(route.length, 22.5f, 1.0f);
  EXPECT_FLOAT_EQ(route.longestWait, 0);
  // For a length of 22.5 the expected time is 22.5 / 4 * 1.414, about 7.95 seconds.
  EXPECT_NEAR(route.seconds, route.length / 4 * std::sqrt(2.0f), 1.0f);
}

TEST(StageFairness, AGuardStaringDownTheCorridorLeavesNoUnseenWay) {
  StageTemplate stage = Corridor();
  stage.AddWatcherSet(StandingGuard({0, 0, 20}, 170, 190));
  const FairRoute route = Check(stage);
  EXPECT_FALSE(route.found);
  EXPECT_NE(route.failure.find("the exit"), std::string::npos) << route.failure;
}

TEST(StageFairness, BushesAndTallWallsHideTheHeroFromAGuard) {
  struct Case {
    const char* what;
    std::vector<BushData> bushes;
    std::vector<WallData> walls;
    bool fair;
  };
  // With centre and depth, the first bush covers z from 13.5 to 19.5, right up to the guard at 20,
  // while the short one ends at 15 and leaves open floor in front of him. Both walls span x from
  // -4 to 1, so the way from 1 to 4 stays open beside them; only their height differs.
  const Case cases[] = {
      {"a bush over the corridor before him", {{GroundRect{0, 16.5f, 8, 6}}}, {}, true},
      {"a bush too short to reach him", {{GroundRect{0, 14, 8, 2}}}, {}, false},
      {"a tall wall before him, a gap beside it", {}, {{GroundRect{-1.5f, 18, 5, 0.4f}, 2.5f}}, true},
      {"a low wall he looks over", {}, {{GroundRect{-1.5f, 18, 5, 0.4f}, 1.0f}}, false},
  };
  for (const Case& c : cases) {
    StageTemplate stage = Corridor();
    stage.AddWatcherSet(StandingGuard({-1, 0, 20}, 170, 190));
    stage.environment.bushes = c.bushes;
    stage.environment.walls = c.walls;
    // Corridor() regenerated the stage before this cover was put in, so it is done again ahead of
    // the mesh build in Check().
    RegenerateStage(stage);
    const FairRoute route = Check(stage);
    EXPECT_EQ(route.found, c.fair) << c.what << ": " << route.failure;
  }
}

TEST(StageFairness, ACameraSweepingAcrossTheCorridorIsPassedByWaitingForIt) {
  StageTemplate stage = Corridor();
  SecurityCameraData camera;
  camera.position = {-3.5f, 2.5f, 12};
  // The sweep is relative to the heading: 90 with -80 and 80 turns the camera between 10 and 170,
  // across the corridor from its left side.
  camera.heading = 90;
  camera.angle1 = -80;
  camera.angle2 = 80;
  camera.rotationSpeed = 30;
  stage.AddWatcherSet(camera);
  const FairRoute route = Check(stage);
  ASSERT_TRUE(route.found) << route.failure;
  EXPECT_GT(route.longestWait, 0.5f);
  EXPECT_GE(route.closestApproach, FairnessSettings{}.margin);
  EXPECT_GT(route.seconds, Check(Corridor()).seconds + 0.5f);
}

TEST(StageFairness, TheWidestWayKeepsTheMostRoomTheStageAllows) {
  StageTemplate stage = Corridor();
  // A guard at the side looking at the wall leaves the corridor wide open.
  stage.AddWatcherSet(StandingGuard({-2.5f, 0, 12}, 260, 280));
  const StageNavMesh navMesh(stage);
  // The lambda holds navMesh by reference, so the mesh must outlive every search that uses it. The
  // later search reuses both, since only the guard's angles change and not the floor.
  const WalkCorners corners = [&](const Vector3& from, const Vector3& to) { return navMesh.PathCorners(from, to); };
  const FairRoute narrow = FindFairRoute(stage, navMesh, corners);
  const FairRoute widest = FindWidestFairRoute(stage, navMesh, corners);
  ASSERT_TRUE(narrow.found && widest.found) << narrow.failure << widest.failure;
  EXPECT_GE(widest.closestApproach, 3.0f);
  EXPECT_GE(widest.closestApproach, narrow.closestApproach);
  // Turned to stare across the corridor he leaves only the narrow berth of a timed pass, or none.
  std::get<GuardSetData>(stage.watcherSets.front()).patrolPoints[0].angle1 = 80;
  std::get<GuardSetData>(stage.watcherSets.front()).patrolPoints[0].angle2 = 100;
  const FairRoute staring = FindWidestFairRoute(stage, navMesh, corners);
  // Finding no route at all is also a valid outcome here, so the berth is compared only when there
  // is one.
  if (staring.found) {
    EXPECT_LT(staring.closestApproach, widest.closestApproach);
  }
}

TEST(StageFairness, DistanceToTheFan) {
  struct Case {
    Vector3 point;
    float expected;
  };
  // A fan of 6 and 80 degrees at the origin facing +z.
  const Case cases[] = {
      {{0, 0, 3}, 0},                                  // inside
      {{0, 0, 8}, 2},                                  // beyond the rim
      {{0, 0, -2}, 2},                                 // behind the apex
      {{6, 0, 0}, 6 * std::sin(50 * Math::kDeg2Rad)},  // off the side: to the edge ray
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DistanceToFan({0, 0, 0}, 0, 6, 80, c.point), c.expected, 1e-3f) << c.point.x << "," << c.point.z;
}

}  // namespace
}  // namespace hb
