/*
 * Places guns, guards and cameras from a stage description and checks what comes out: their order,
 * positions and angles, how many count as killable, and what happens when a prefab is absent.
 * Small builders make one set of each kind at a given x, and Stage() mixes them into a single
 * list. The tests then compare the placed agents with the same builders' data, shifted by the
 * stage offset.
 */
#include "GuardStage.h"

#include "engine/core/Log.h"
#include "game/level/PatrolPoint.h"
#include "game/security/MachineGun.h"
#include "game/security/SecurityCamera.h"
#include "game/security/WatcherKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hb::test {
namespace {

// Far from the platform (no navigation mesh is built), so every agent stands
// exactly where it is put.
constexpr Vector3 kOffset{30, 0, 50};

// The angles -30 and 60 are chosen to give distinct results once placed: a middle of 15 as the
// starting rotation and a width of 90 as the arc.
MachineGunSetData Gun(float x) { return {.position = {x, 0, 1}, .angle1 = -30, .angle2 = 60, .clockwiseFirst = false}; }

// A route of three points, the second the spawn point.
GuardSetData Guards(float x) {
  GuardSetData set;
  set.position = {x, 0, 2};
  set.guardYaw = 90;
  for (const float local : {0.0f, 2.0f, 4.0f}) set.patrolPoints.push_back({.localPosition = {local, 0, 0}});
  set.patrolPoints[1].isSpawnPoint = true;
  return set;
}

// A heading of 90 is added to both angles on placing, so -20 and 40 become 70 and 130.
SecurityCameraData Camera(float x) {
  return {.position = {x, 2.5f, 5}, .localScale = {1.5f, 1.5f, 1.5f}, .heading = 90, .angle1 = -20, .angle2 = 40};
}

// Two sets of each kind, the list in a shuffled order: the table orders them.
StageTemplate Stage() {
  StageTemplate stage;
  stage.name = "watchers";
  // Within a kind the list order is kept, so the set at the negative x comes first of each pair in
  // the expected results.
  stage.watcherSets = {Camera(-4), Guards(-3), Gun(-2), Camera(4), Guards(3), Gun(2)};
  return stage;
}

// A pointer dynamic_cast yields null when the type does not match, so a null agent or one of
// another type falls through to the question mark.
const char* KindOf(const PoolObject* agent) {
  if (dynamic_cast<const MachineGun*>(agent) != nullptr) return "gun";
  if (dynamic_cast<const Guard*>(agent) != nullptr) return "guard";
  if (dynamic_cast<const SecurityCamera*>(agent) != nullptr) return "camera";
  return "?";
}

std::vector<std::string> Kinds(const std::vector<Ref<PoolObject>>& agents) {
  std::vector<std::string> kinds;
  for (const Ref<PoolObject>& agent : agents) kinds.push_back(KindOf(agent.Get()));
  return kinds;
}

class WatcherKindsTest : public GuardStageTest {
 protected:
  // These initializers run after the base class constructor and before SetUp, so the base must
  // have filled its prefab pointers by then. The struct holds plain pointers, and the fixture
  // keeps ownership.
  WatcherPrefabs prefabs{.machineGun = watcherPrefabs.machineGun.get(),
                         .guard = guardPrefab.get(),
                         .securityCamera = watcherPrefabs.securityCamera.get()};
};

TEST_F(WatcherKindsTest, EveryKindIsPlacedAtTheStageOffsetGunsThenGuardsThenCameras) {
  const StageTemplate stage = Stage();
  const std::vector<Ref<PoolObject>> agents = PlaceWatchers(*level, prefabs, stage, kOffset);
  // An assertion and not an expectation, because the loop below indexes a six-element array by
  // agent, and the reference casts further down throw when an agent is of another kind.
  ASSERT_EQ(Kinds(agents), (std::vector<std::string>{"gun", "gun", "guard", "guard", "camera", "camera"}));
  // A guard is expected at point 1 of his route, the one marked as spawn point, and not at the
  // position of his set.
  const Vector3 expected[] = {Gun(-2).position,           Gun(2).position,     Guards(-3).PointPosition(1),
                              Guards(3).PointPosition(1), Camera(-4).position, Camera(4).position};
  for (size_t i = 0; i < agents.size(); ++i) {
    EXPECT_EQ(agents[i]->GetTransform().Position(), expected[i] + kOffset) << "agent " << i;
    EXPECT_EQ(agents[i]->GetEntity().Parent(), &level->GetEntity()) << "agent " << i;
  }

  // Agents 0, 2 and 4 are the first gun, guard and camera in the order just checked.
  const auto& gun = dynamic_cast<const MachineGun&>(*agents[0]);
  EXPECT_EQ(gun.startingRotation, 15);
  EXPECT_EQ(gun.rotationArc, 90);
  EXPECT_FALSE(gun.clockwiseFirst);
  const auto& guard = dynamic_cast<const Guard&>(*agents[2]);
  ASSERT_EQ(guard.points.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(guard.points[i]->GetTransform().Position(), Guards(-3).PointPosition(i) + kOffset) << "point " << i;
  EXPECT_NEAR(guard.Yaw(), 90, 1e-3);
  const auto& camera = dynamic_cast<const SecurityCamera&>(*agents[4]);
  EXPECT_EQ(camera.GetTransform().LocalScale(), Vector3(1.5f));
  EXPECT_EQ(camera.angle1, 70) << "the sweep range turns with the heading";
  EXPECT_EQ(camera.angle2, 130);
}

TEST_F(WatcherKindsTest, OnlyGuardsCountAsKillable) {
  struct Case {
    std::vector<WatcherSet> sets;
    int all;
    int killable;
  };
  // Each set counts once whatever it contains: the three patrol points of a guard set add nothing,
  // so three guard sets and a gun give 4 in all and 3 killable.
  const Case cases[] = {
      {{}, 0, 0},
      {{Gun(0), Gun(1), Camera(0)}, 3, 0},
      {{Guards(0), Gun(0), Guards(1), Guards(2)}, 4, 3},
      {Stage().watcherSets, 6, 2},
  };
  for (const Case& c : cases) {
    StageTemplate stage;
    stage.watcherSets = c.sets;
    const WatcherCounts counts = CountWatchers(stage);
    EXPECT_EQ(counts.all, c.all) << c.sets.size() << " sets";
    EXPECT_EQ(counts.killable, c.killable) << c.sets.size() << " sets";
  }
}

TEST_F(WatcherKindsTest, AMissingPrefabLeavesItsKindOutWithOneWarningForTheStage) {
  struct Case {
    // Pointers to members let a case name which prefab slots to empty, so one loop serves every
    // combination.
    std::vector<const Prefab * WatcherPrefabs::*> missing;
    std::vector<std::string> placed;
    const char* warning;
  };
  const Case cases[] = {
      {{&WatcherPrefabs::machineGun},
       {"guard", "guard", "camera", "camera"},
       "its machineGunSets (no machine gun prefab)"},
      {{&WatcherPrefabs::guard}, {"gun", "gun", "camera", "camera"}, "its guardSets (no guard prefab)"},
      {{&WatcherPrefabs::securityCamera},
       {"gun", "gun", "guard", "guard"},
       "securityCameras (no security camera prefab)"},
      {{&WatcherPrefabs::guard, &WatcherPrefabs::securityCamera},
       {"gun", "gun"},
       "stage 'watchers' leaves out its guardSets (no guard prefab), securityCameras (no security camera prefab)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // Works on a copy, so the slots emptied for one case are filled again for the next.
    WatcherPrefabs some = prefabs;
    for (const Prefab* WatcherPrefabs::*slot : c.missing) some.*slot = nullptr;
    // The capture has to be in place before PlaceWatchers runs, since the warning is logged during
    // that call.
    LogCapture log;
    EXPECT_EQ(Kinds(PlaceWatchers(*level, some, Stage(), kOffset)), c.placed);
    // Two sets of a kind, or even two kinds, are left out in the last case, and still a single
    // line must report them all.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(c.warning), 1);
  }
}

}  // namespace
}  // namespace hb::test
