/*
 * Checks how PlaceStageWatchers turns a stage template's watcher sets into pooled agents in the
 * level. The fixture replaces stages 2 and 3 with one small template at two offsets and lends the
 * manager its own prefabs; the tests then place a stage and read StageSecurityAgents. That list
 * comes out as gun, guard, camera, although the template adds the guard set first. A second
 * placement changes the same list, so a test that compares two placements copies what it needs
 * before the second.
 */
#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "flow/FlowFixture.h"
#include "game/level/StageLibrary.h"
#include "game/security/Guard.h"
#include "game/security/GuardPrefab.h"
#include "game/security/MachineGun.h"
#include "game/security/SecurityCamera.h"
#include "game/security/SecurityManager.h"
#include "game/security/SecurityPrefabs.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::FixtureContent;
using test::FlowTest;

// One guard set whose spawn point is the third of five, a gun and a camera.
StageTemplate PlacementTemplate() {
  StageTemplate t;
  t.name = "placement";
  t.environment.platforms.push_back({{0, 5, 12, 10}, {}});
  GuardSetData guards;
  guards.position = {1, 0, 2};
  guards.guardYaw = 90;
  for (const Vector3 local : {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 3), Vector3(0, 0, 3)})
    guards.patrolPoints.push_back({.localPosition = local});
  // The assignment replaces the whole point, so its local position has to be given again. The
  // other four points keep their defaults, and the patrol test expects isSpawnPoint at index 2
  // alone.
  guards.patrolPoints[2] = {.localPosition = {4, 0, 0},
                            .isSpawnPoint = true,
                            .isStopPoint = true,
                            .isClockwiseFirst = true,
                            .interval = 1.5f,
                            .turns = 2,
                            .angle1 = -30,
                            .angle2 = 45};
  t.AddWatcherSet(guards);
  // The placed gun stores these limits as a middle and a width: (-30 + 60) / 2 = 15 is its
  // startingRotation and 60 - (-30) = 90 its rotationArc.
  t.AddWatcherSet(MachineGunSetData{.position = {-2, 0, 1}, .angle1 = -30, .angle2 = 60, .clockwiseFirst = false});
  // The two limits are relative to the heading, so the placed camera gets 90 - 20 = 70 and 90 + 40
  // = 130.
  t.AddWatcherSet(SecurityCameraData{.position = {3, 2.5f, 5},
                                     .localScale = {1.5f, 1.5f, 1.5f},
                                     .heading = 90,
                                     .angle1 = -20,
                                     .angle2 = 40,
                                     .clockwiseFirst = false,
                                     .rotationSpeed = 25,
                                     .rotationSpeedAlert = 70});
  return t;
}

// The Gameplay scene's level builder with stages 2 and 3 both made of the
// placement template, far from the built level (no navigation mesh near, so
// the agents stand exactly where they are put), and the security manager with
// watcher prefabs of its own.
class EnemyPlacementTest : public FlowTest {
 protected:
  void SetUp() override {
    // The scene has to run first, because Level() and Security() below dereference the instances
    // that belong to it.
    StartGameplay(1);
    LevelManager& level = Level();
    // Stage numbers count from 1 and these lists from 0, so stage 2 uses index 1 and stage 3 index
    // 2. Index 0 keeps the built stage.
    level.StageSetups = {level.StageSetups[0], &asset, &asset};
    level.sectionOffsets = {level.sectionOffsets[0], kOffset2, kOffset3};
    // The manager gets plain pointers; the prefabs stay owned by the fixture's members.
    Security().watcherPrefabs = {.machineGun = watchers.machineGun.get(),
                                 .guard = guardPrefab.get(),
                                 .securityCamera = watchers.securityCamera.get()};
  }

  SecurityManager& Security() { return *SecurityManager::Instance(); }
  const std::vector<Ref<PoolObject>>& Agents() { return Security().StageSecurityAgents; }

  // These three getters rest on the order gun, guard, camera. A list that is too short makes at()
  // throw, and an agent of another kind gives null. They don't fit a list with a kind left out,
  // because the later indices shift.
  MachineGun* Gun() { return dynamic_cast<MachineGun*>(Agents().at(0).Get()); }
  Guard* PlacedGuard() { return dynamic_cast<Guard*>(Agents().at(1).Get()); }
  SecurityCamera* Camera() { return dynamic_cast<SecurityCamera*>(Agents().at(2).Get()); }

  // The pooled objects made from `prefab` that are in use.
  std::vector<PoolObject*> InUse(const Prefab* prefab) {
    std::vector<PoolObject*> objects;
    for (const Ref<PoolObject>& object : Level().LevelBuildingPool().poolDict[prefab->Id()])
      if (object && object->Status == PoolObjectStatus::Active) objects.push_back(object.Get());
    return objects;
  }

  static constexpr Vector3 kOffset2{100, 0, 40};
  static constexpr Vector3 kOffset3{100, 0, 80};
  const StageTemplate data = PlacementTemplate();
  StageAsset asset{PlacementTemplate(), FixtureContent()->stages->Models()};
  // This has to be declared before guardPrefab: members are initialised in order of declaration,
  // and the guard prefab takes its bullet from here.
  SecurityPrefabs watchers = MakeSecurityPrefabs({});
  std::unique_ptr<Prefab> guardPrefab = MakeGuardPrefab({}, watchers.bullet.get());
};

TEST_F(EnemyPlacementTest, SpawningAStageAgainReusesItsPooledAgentsInOrder) {
  Security().PlaceStageWatchers(2);
  const std::vector<Ref<PoolObject>> first = Agents();
  ASSERT_EQ(first.size(), 3u);
  ASSERT_NE(Gun(), nullptr);
  ASSERT_NE(PlacedGuard(), nullptr);
  ASSERT_NE(Camera(), nullptr);
  // A guard back from a death may have its agent off: spawning switches it on.
  PlacedGuard()->nma->SetEnabled(false);

  Security().PlaceStageWatchers(2);
  ASSERT_EQ(Agents().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Agents()[i].Get(), first[i].Get()) << "agent " << i;
  // One active object per prefab shows that the second placement neither took an extra object nor
  // left an old one in use.
  EXPECT_EQ(InUse(watchers.machineGun.get()), std::vector<PoolObject*>{Gun()});
  EXPECT_EQ(InUse(guardPrefab.get()), std::vector<PoolObject*>{PlacedGuard()});
  EXPECT_EQ(InUse(watchers.securityCamera.get()), std::vector<PoolObject*>{Camera()});
  EXPECT_TRUE(PlacedGuard()->nma->Enabled());
  for (const Ref<PoolObject>& agent : Agents())
    EXPECT_EQ(agent->GetEntity().Parent(), Level().securityTransf.Get()) << agent->GetEntity().Name();
}

TEST_F(EnemyPlacementTest, GuardStartsOnItsSpawnPointAndPatrolsTheWholeRouteInOrder) {
  Security().PlaceStageWatchers(2);
  const std::vector<Ref<PatrolPoint>> earlier = PlacedGuard()->points;
  Security().PlaceStageWatchers(2);
  const Guard& guard = *PlacedGuard();
  const GuardSetData& set = *data.Sets<GuardSetData>()[0];
  ASSERT_EQ(guard.points.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const PatrolPoint* point = guard.points[i].Get();
    ASSERT_NE(point, nullptr);
    EXPECT_NE(point, earlier[i].Get()) << "every spawn makes its own points";
    EXPECT_EQ(point->GetTransform().Position(), kOffset2 + set.PointPosition(i)) << "point " << i;
    EXPECT_EQ(point->GetEntity().Parent(), Level().patrolPointsTransf.Get());
    EXPECT_EQ(point->isSpawnPoint, i == 2) << "point " << i;
  }
  const PatrolPoint& spawn = *guard.points[2];
  EXPECT_TRUE(spawn.isStopPoint);
  EXPECT_TRUE(spawn.isClockwiseFirst);
  EXPECT_EQ(spawn.interval, 1.5f);
  EXPECT_EQ(spawn.turns, 2);
  EXPECT_EQ(spawn.angle1, -30);
  EXPECT_EQ(spawn.angle2, 45);
  EXPECT_EQ(guard.GetTransform().Position(), spawn.GetTransform().Position());
  EXPECT_NEAR(guard.Yaw(), 90, 1e-3);
}

TEST_F(EnemyPlacementTest, StagesOfOneTemplatePlaceTheirAgentsByTheirOwnOffsets) {
  for (const auto& [stage, offset] : {std::pair{2, kOffset2}, std::pair{3, kOffset3}}) {
    SCOPED_TRACE(stage);
    Security().PlaceStageWatchers(stage);
    ASSERT_EQ(Agents().size(), 3u);
    const MachineGun& gun = *Gun();
    // For stage 2 the gun stands at (-2 + 100, 0, 1 + 40) = (98, 0, 41); for stage 3 only z
    // differs, 1 + 80 = 81.
    EXPECT_EQ(gun.GetTransform().Position(), data.Sets<MachineGunSetData>()[0]->position + offset);
    EXPECT_EQ(gun.startingRotation, 15);
    EXPECT_EQ(gun.rotationArc, 90);
    EXPECT_FALSE(gun.clockwiseFirst);
    EXPECT_EQ(PlacedGuard()->GetTransform().Position(), data.Sets<GuardSetData>()[0]->PointPosition(2) + offset);
    const SecurityCamera& camera = *Camera();
    EXPECT_EQ(camera.GetTransform().Position(), data.Sets<SecurityCameraData>()[0]->position + offset);
    EXPECT_EQ(camera.GetTransform().LocalScale(), Vector3(1.5f));
    EXPECT_EQ(camera.angle1, 70);
    EXPECT_EQ(camera.angle2, 130);
    EXPECT_FALSE(camera.clockwiseFirst);
    EXPECT_EQ(camera.rotationSpeed, 25);
    EXPECT_EQ(camera.rotationSpeedAlert, 70);
  }
}

TEST_F(EnemyPlacementTest, AMissingPrefabLeavesItsKindOutWithOneLine) {
  Security().watcherPrefabs.guard = nullptr;
  // The capture begins after the set-up, so the single line counted below comes from this
  // placement. With the guard left out, the camera moves up from index 2 to index 1.
  LogCapture log;
  Security().PlaceStageWatchers(2);
  ASSERT_EQ(Agents().size(), 2u);
  EXPECT_NE(dynamic_cast<MachineGun*>(Agents()[0].Get()), nullptr);
  EXPECT_NE(dynamic_cast<SecurityCamera*>(Agents()[1].Get()), nullptr);
  EXPECT_EQ(log.Count("leaves out its guardSets (no guard prefab)"), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace hb
