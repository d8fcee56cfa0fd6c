#include "ConeFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Layers.h"
#include "game/security/SecurityPrefabs.h"

namespace hb::test {

WatcherTest::WatcherTest() {
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  Scene& scene = ActiveScene();
  flow = &scene.CreateEntity("Flow").AddComponent<FakeMission>();

  Entity& heroEntity = scene.CreateEntity("Hero");
  heroEntity.SetTag("Player");
  heroEntity.SetLayer(Layers::Player);
  CapsuleCollider& body = heroEntity.AddComponent<CapsuleCollider>();
  body.radius = 0.3f;
  body.height = 1.3f;
  // Half the height of 1.3, so the capsule's lower end is at the entity's origin and positions
  // refer to the hero's feet.
  body.center = {0, 0.65f, 0};
  hero = &heroEntity.AddComponent<Player>();
  heroEntity.GetTransform().SetPosition({0, 0, -30});  // out of every cone until a test places him

  Entity& security = scene.CreateEntity("SecurityManager");
  manager = &security.AddComponent<SecurityManager>();
  Entity& projectiles = scene.CreateEntity("Projectiles");
  manager->projectileParentTransf = &projectiles;
}

Entity& WatcherTest::MakeBox(const Vector3& center, const Vector3& size, const std::string& tag, int layer) {
  Entity& box = ActiveScene().CreateEntity(tag + "Box");
  box.SetTag(tag);
  box.SetLayer(layer);
  box.GetTransform().SetPosition(center);
  box.AddComponent<BoxCollider>().size = size;
  return box;
}

Entity& WatcherTest::MakeBush(const Vector3& center) {
  Entity& bush = ActiveScene().CreateEntity("Bush");
  bush.SetTag("Bush");
  bush.SetLayer(Layers::Bush);
  bush.GetTransform().SetPosition(center);
  BoxCollider& volume = bush.AddComponent<BoxCollider>();
  volume.size = {2, 1.5f, 2};
  // A trigger reports overlap without blocking, so the hero can stand inside.
  volume.isTrigger = true;
  return bush;
}

ArcFOV& WatcherTest::MakeCone(const Vector3& position, float yaw, SecurityAgent* agent) {
  Entity& holder = ActiveScene().CreateEntity("ConeHolder");
  holder.GetTransform().SetPosition(position);
  holder.GetTransform().SetEulerAngles({0, yaw, 0});
  // With no offset, the cone sits exactly at the holder's position and takes its yaw.
  return AddArcFOV(holder, agent, Vector3(0));
}

void WatcherTest::PlaceHero(const Vector3& position) {
  hero->Transf().SetPosition(position);
  // Colliders follow a moved transform only after a sync; without it a query made before the next
  // step could still find the hero at his old place.
  Physics::SyncTransforms();
}

}  // namespace hb::test
