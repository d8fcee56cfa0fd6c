/*
 * Builds the scene the attack tests share and steps it through game time. The constructor adds the
 * physics and interface systems first, then the mission, the security manager, the hero and his
 * attack controller, and last the canvas with the ranged button, which needs the controller.
 * Enemies reach the controller through a callback that reads the fixture's own list, so a test
 * changes the candidates by editing that list.
 */
#include "AttackFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Platform.h"
#include "game/core/Layers.h"
#include "game/core/PlayerDataManager.h"
#include "game/player/HeroBuilder.h"

#include <cmath>

namespace hb::test {

void FakeEnemy::Die() {
  // The counter goes up on every call, but the frame is kept from the first one, so a second hit
  // shows in the count without moving the time of death.
  if (dieCalls++ == 0) diedOnFrame = Time::FrameCount();
  dead = true;
}

AttackTest::AttackTest() {
  // Default player data, so nothing an earlier test stored carries over.
  PlayerDataManager::SetPlayerData(PlayerData());
  Screen::SetSize(static_cast<int>(Canvas::kReferenceWidth), static_cast<int>(Canvas::kReferenceHeight));
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  ui = &engine.AddSystem(std::make_unique<UiSystem>());
  // The trails draw only while the scene has a camera that renders.
  AddNullRenderer(engine);

  Scene& scene = ActiveScene();
  world = &scene.CreateEntity("Flow").AddComponent<FakeMission>();
  Entity& securityEntity = scene.CreateEntity("Security");
  security = &securityEntity.AddComponent<SecurityManager>();
  security->projectileParentTransf = &scene.CreateEntity("Projectiles", &securityEntity);

  projectilePrefab = MakeThrowingProjectilePrefab({});
  Entity& heroEntity = scene.CreateEntity("Hero");
  hero = &BuildHero(heroEntity, HeroTuning());
  // Standing still: no ground needed, and the hero stays exactly at the origin.
  heroEntity.GetComponent<Rigidbody>()->useGravity = false;
  attack = &BuildAttackController(*hero, tuning, projectilePrefab.get());
  // The list is read anew at each call, in order, which lets tests swap or clear it. It holds
  // plain pointers: an enemy must leave the list before its entity is destroyed.
  attack->candidateSource = [this](std::vector<IKillable*>& out) {
    for (FakeEnemy* enemy : enemies) out.push_back(enemy);
    return true;
  };
  attack->InCombat = true;
  Entity& canvas = scene.CreateEntity("Canvas");
  canvas.AddComponent<Canvas>();
  BuildRangedAttackButton(canvas, *attack);
  Frames(1);
}

FakeEnemy& AttackTest::AddEnemy(const Vector3& position, const std::string& name) {
  Entity& entity = ActiveScene().CreateEntity(name);
  entity.GetTransform().SetPosition(position);
  FakeEnemy& enemy = entity.AddComponent<FakeEnemy>();
  enemies.push_back(&enemy);
  return enemy;
}

Entity& AttackTest::AddWall(const Vector3& center, const Vector3& size) {
  Entity& wall = ActiveScene().CreateEntity("Wall");
  wall.SetLayer(Layers::Obstacle);
  wall.SetTag("Obstacle");
  wall.GetTransform().SetPosition(center);
  wall.AddComponent<BoxCollider>().size = size;
  // Puts the new collider in place for physics queries made before another frame runs.
  Physics::SyncTransforms();
  return wall;
}

void AttackTest::FaceYaw(float degrees) { hero->rotTransf->GetTransform().SetEulerAngles({0, degrees, 0}); }

bool AttackTest::FramesUntil(const std::function<bool()>& done, long limit) {
  // The condition is tested before each frame and once more after the last, so one that already
  // holds costs no frame.
  for (long i = 0; i < limit; ++i) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

void AttackTest::Seconds(float seconds) {
  // The small subtraction absorbs rounding: a quotient of 60.0001 gives 60 frames, not 61, while
  // 60.4 still gives 61.
  Frames(static_cast<long>(std::ceil(seconds / Time::kFixedDeltaTime - 1e-3)));
}

std::vector<ThrowingProjectile*> AttackTest::Projectiles() const {
  std::vector<ThrowingProjectile*> found;
  // Projectiles back in the pool are included, so callers must look at the status to tell which
  // are flying.
  for (const auto& [id, list] : security->SecurityPool().poolDict)
    for (const Ref<PoolObject>& object : list)
      if (auto* projectile = dynamic_cast<ThrowingProjectile*>(object.Get())) found.push_back(projectile);
  return found;
}

}  // namespace hb::test
