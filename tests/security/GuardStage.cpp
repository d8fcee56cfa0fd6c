/*
 * Builds a small playable stage for guard and security tests: data folder, navigation, hero, level
 * with its exit, prefabs and manager. A test adds walls and platforms, calls BuildNavMesh, places
 * guards and watchers, and then calls StartStage. Placing only collects agents in `placed`;
 * StartStage hands that list to the manager. The navigation mesh reflects the pieces present when
 * it is built, so geometry comes first.
 */
#include "GuardStage.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "game/core/Layers.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/PatrolPoint.h"
#include "game/security/GuardPrefab.h"

#include <cmath>
#include <string>

#include <unistd.h>

namespace hb::test {

GuardStageTest::GuardStageTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test processes running side by side apart, and the suite and test names
  // separate the tests within one process.
  dataFolder = std::filesystem::path(::testing::TempDir()) / ("hushblade-security-" + std::to_string(::getpid())) /
               (std::string(info->test_suite_name()) + "." + info->name());
  // Clears what an earlier run with the same process id may have left. The override follows before
  // the player record is set, so data paths already point into this folder.
  std::filesystem::remove_all(dataFolder);
  DataFolder::Override(dataFolder);
  PlayerDataManager::SetPlayerData(PlayerData{});
  // Static, so a test's change would outlive its fixture; it is set here and again in the
  // destructor.
  SecurityManager::takedownMoney = 10;
  // A fixed seed makes the random choices the same on every run.
  Random::Seed(7);
  navigation = &engine.AddSystem(std::make_unique<NavigationSystem>());

  Scene& scene = ActiveScene();
  flow = &scene.CreateEntity("Flow").AddComponent<FakeMission>();
  flow->sections = {SectionData({0, 0, -10}, {0, 0, 10}, SectionType::MissionNormal, 1)};
  flow->forwardToSecurity = true;

  Entity& heroEntity = scene.CreateEntity("Hero");
  heroEntity.SetLayer(Layers::Player);
  heroEntity.SetTag("Player");
  CapsuleCollider& body = heroEntity.AddComponent<CapsuleCollider>();
  body.radius = 0.3f;
  body.height = 1.3f;
  body.center = {0, 0.65f, 0};
  hero = &heroEntity.AddComponent<Player>();
  PlaceHero({0, 0, -8});

  shake = &scene.CreateEntity("CameraRig").AddComponent<CameraShakeControl>();

  // The level builder: its pool and the stage's way out, the south wall of
  // the bridge after stage 1 and the exit gate.
  Entity& levelEntity = scene.CreateEntity("Level");
  level = &levelEntity.AddComponent<LevelManager>();
  for (int i = 0; i < 2; ++i) {
    Bridge& bridge = scene.CreateEntity("Bridge" + std::to_string(i), &levelEntity).AddComponent<Bridge>();
    bridge.colliderS = &scene.CreateEntity("ColliderS", &bridge.GetEntity());
    // The wall starts inactive, which means the way out is open until something closes it.
    bridge.colliderS->SetActive(false);
    level->levelBridges.emplace_back(&bridge);
    // Overwritten on each pass, so it ends as the second bridge, index 1, matching the stage
    // number 1 set below.
    exitBridge = &bridge;
  }
  exitGate = &scene.CreateEntity("Blockage", &levelEntity).AddComponent<Blockage>();
  level->blockages.emplace_back(exitGate);
  PlayerDataManager::PlayerData().stage = 1;

  playerHitReg = MakeHitRegPrefab("PlayerHitReg", kPlayerHitRegColor);
  guardHitReg = MakeHitRegPrefab("GuardHitReg", kGuardHitRegColor);
  watcherPrefabs = MakeSecurityPrefabs({});
  // The guards fire the bullet from watcherPrefabs, so that set has to be made first.
  guardPrefab = MakeGuardPrefab({}, watcherPrefabs.bullet.get());

  Entity& security = scene.CreateEntity("Security");
  manager = &security.AddComponent<SecurityManager>();
  manager->projectileParentTransf = &scene.CreateEntity("Projectiles", &security);
  // The manager gets plain pointers while the fixture owns the prefabs, so they have to stay alive
  // as long as the manager may spawn from them.
  manager->playerHitReg = playerHitReg.get();
  manager->guardHitReg = guardHitReg.get();

  MakePlatform(-10, 10, -10, 10);
}

GuardStageTest::~GuardStageTest() {
  SecurityManager::takedownMoney = 10;
  PlayerDataManager::playerData.reset();
}

Entity& GuardStageTest::MakePlatform(float x0, float x1, float z0, float z1) {
  Entity& platform = ActiveScene().CreateEntity("Platform");
  platform.SetLayer(Layers::Ground);
  // The slab is 1 thick and centred at -0.5, which puts its top at 0. For -10 to 10 the centre is
  // 0 and the size 20.
  platform.GetTransform().SetPosition({(x0 + x1) / 2, -0.5f, (z0 + z1) / 2});
  const Vector3 size(x1 - x0, 1, z1 - z0);
  platform.AddComponent<BoxCollider>().size = size;
  NavMeshSource& source = platform.AddComponent<NavMeshSource>();
  // The same size as the collider, so the walkable area and the solid floor coincide.
  source.size = size;
  return platform;
}

Entity& GuardStageTest::MakeWall(const Vector3& center, const Vector3& size) {
  Entity& wall = ActiveScene().CreateEntity("Wall");
  wall.SetLayer(Layers::Obstacle);
  wall.SetTag("Obstacle");
  wall.GetTransform().SetPosition(center);
  wall.AddComponent<BoxCollider>().size = size;
  NavMeshSource& source = wall.AddComponent<NavMeshSource>();
  // Marks the box as something to cut out, where a platform's source adds ground.
  source.kind = NavMeshSource::Kind::Obstacle;
  source.size = size;
  return wall;
}

Entity& GuardStageTest::MakeBush(const Vector3& center, const Vector3& size) {
  Entity& bush = ActiveScene().CreateEntity("Bush");
  bush.SetLayer(Layers::Bush);
  bush.SetTag("Bush");
  bush.GetTransform().SetPosition(center);
  // A bush has a collider but no NavMeshSource, so the navigation mesh runs on beneath it.
  BoxCollider& trigger = bush.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = size;
  return bush;
}

void GuardStageTest::BuildNavMesh() {
  NavBuildInput input;
  CollectNavMeshSources(ActiveScene(), input);
  // A fatal assertion only leaves this function; the calling test goes on with the failure
  // recorded.
  ASSERT_TRUE(navigation->Build(input, NavBuildSettings{}));
}

Guard& GuardStageTest::PlaceGuard(const std::vector<RoutePoint>& route, float yaw) {
  Guard* guard = level->LevelBuildingPool().GetObj<Guard>(guardPrefab.get(), &level->GetTransform());
  EXPECT_NE(guard, nullptr);
  Scene& scene = ActiveScene();
  for (const RoutePoint& p : route) {
    // Each point is an entity of its own in the scene and not a child of the guard, so the route
    // stays put while he walks.
    PatrolPoint& point = scene.CreateEntity("Point").AddComponent<PatrolPoint>();
    point.GetTransform().SetPosition(p.position);
    point.isSpawnPoint = p.isSpawnPoint;
    point.isStopPoint = p.isStopPoint;
    point.isClockwiseFirst = p.isClockwiseFirst;
    point.interval = p.interval;
    point.turns = p.turns;
    point.angle1 = p.angle1;
    point.angle2 = p.angle2;
    guard->points.emplace_back(&point);
  }
  guard->GetTransform().SetEulerAngles({0, yaw, 0});
  // The guard starts on the first point given, whether or not it is marked as a spawn point. With
  // an empty route he stays where the pool put him.
  if (!route.empty()) guard->GetTransform().SetPosition(route.front().position);
  placed.push_back(guard);
  return *guard;
}

SecurityAgent& GuardStageTest::PlaceWatcher(const std::string& name) {
  SecurityAgent& agent = ActiveScene().CreateEntity(name).AddComponent<SecurityAgent>();
  agent.Setup();
  placed.push_back(&agent);
  return agent;
}

void GuardStageTest::StartStage() {
  // Replaces the manager's list, so agents placed after this call are not part of the stage.
  manager->StageSecurityAgents.assign(placed.begin(), placed.end());
  manager->StartStage();
  Frames(1);
}

// Moves the transform only and makes no physics sync of its own.
void GuardStageTest::PlaceHero(const Vector3& position) { hero->Transf().SetPosition(position); }

float GuardStageTest::YawToHero(const Guard& guard) const {
  const Vector3 from = guard.GetTransform().Position();
  const Vector3 to = hero->Transf().Position();
  // atan2 counts from +x towards +z, while yaw counts from +z towards +x, hence the subtraction
  // from 90. A hero straight ahead on +z gives 90 - 90 = 0, one on +x gives 90, and one on -x
  // gives 90 - 180 = -90, wrapped to 270.
  return Math::Repeat360(90 - std::atan2(to.z - from.z, to.x - from.x) * Math::kRad2Deg);
}

bool GuardStageTest::ExitClosed() const {
  const bool wall = exitBridge->colliderS->ActiveSelf();
  // Reads both barriers and records a failure if only one is closed, so a test asking a single
  // question also checks that they move together.
  EXPECT_EQ(wall, exitGate->closed) << "the bridge wall and the gate disagree";
  return wall;
}

std::vector<PoolObject*> GuardStageTest::Pooled(const Prefab* prefab) {
  std::vector<PoolObject*> objects;
  // The pool is keyed by the prefab's id. The returned pointers are a snapshot without ownership,
  // so objects made later need a new call.
  for (const Ref<PoolObject>& object : manager->SecurityPool().poolDict[prefab->Id()]) objects.push_back(object.Get());
  return objects;
}

}  // namespace hb::test
