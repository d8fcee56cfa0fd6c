#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/RayFan.h"

namespace hb {
namespace {

using test::PhysicsTest;

// A seeded source of its own, so the stage is the same on every run.
class Rng {
 public:
  explicit Rng(unsigned seed) : engine_(seed) {}
  float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }
  int Range(int min, int maxExclusive) { return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

// Bullet's own answer over the same shapes: a plain collision world holding a
// copy of every collider's Bullet object, filtered like our queries. Bullet
// casts rays at convex shapes iteratively: its default mode misses by
// centimetres (even reporting rotated boxes hit 16 cm away), so the reference
// uses its GJK mode, and boxes with a 1 mm margin since the margin rounds
// their edges.
class BulletReference {
 public:
  static constexpr float kBoxMargin = 1e-3f;

  explicit BulletReference(const std::vector<Collider*>& colliders) {
    for (Collider* collider : colliders) {
      const ColliderState& state = *StateOf(*collider);
      auto object = std::make_unique<btCollisionObject>();
      btCollisionShape* shape = state.shape.get();
      if (state.size.type == ShapeType::Box) {
        auto& box = boxes_.emplace_back(std::make_unique<btBoxShape>(ToBt(state.size.halfExtents)));
        box->setMargin(kBoxMargin);
        shape = box.get();
      }
      object->setCollisionShape(shape);
      object->setWorldTransform(state.object.getWorldTransform());
      object->setUserPointer(collider);
      world_.addCollisionObject(object.get());
      objects_.push_back(std::move(object));
    }
  }
  ~BulletReference() {
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }

  // The nearest collider along the ray, or nullptr; its distance in `distance`.
  Collider* Raycast(const Vector3& origin, const Vector3& direction, float length, LayerMask mask, float& distance) {
    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
      Nearest(const btVector3& from, const btVector3& to, LayerMask mask)
          : ClosestRayResultCallback(from, to), mask(mask) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* collider = static_cast<const Collider*>(
            static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        const ColliderState& state = *StateOf(*collider);
        return (LayerBit(state.layer) & mask) != 0 && !state.isTrigger;
      }
      LayerMask mask;
    };
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    Nearest nearest(from, to, mask);
    nearest.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return nullptr;
    distance = nearest.m_closestHitFraction * length;
    return static_cast<Collider*>(nearest.m_collisionObject->getUserPointer());
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
  std::vector<std::unique_ptr<btBoxShape>> boxes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

class FastRayTest : public PhysicsTest {
 protected:
  // About 300 boxes of a stage with some guards and bushes, turned every way.
  void BuildStage(Rng& random) {
    const int layers[] = {Layers::Obstacle, Layers::Obstacle, Layers::Default, Layers::Enemy};
    for (int i = 0; i < 340; ++i) {
      Entity& e =
          MakeEntity("Shape", {random.Range(-20.0f, 20.0f), random.Range(-0.5f, 2.5f), random.Range(-20.0f, 20.0f)},
                     layers[random.Range(0, 4)]);
      const int turn = random.Range(0, 3);
      if (turn == 1) e.GetTransform().SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
      if (turn == 2)
        e.GetTransform().SetEulerAngles(
            {random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)});
      Collider* collider;
      const int kind = i < 300 ? 0 : random.Range(1, 3);
      if (kind == 0) {
        BoxCollider& box = e.AddComponent<BoxCollider>();
        box.size = {random.Range(0.2f, 3.0f), random.Range(0.2f, 3.0f), random.Range(0.2f, 3.0f)};
        collider = &box;
      } else if (kind == 1) {
        SphereCollider& sphere = e.AddComponent<SphereCollider>();
        sphere.radius = random.Range(0.2f, 1.0f);
        collider = &sphere;
      } else {
        CapsuleCollider& capsule = e.AddComponent<CapsuleCollider>();
        capsule.radius = random.Range(0.2f, 0.6f);
        capsule.height = random.Range(0.5f, 3.0f);
        capsule.axis = static_cast<CapsuleCollider::Axis>(random.Range(0, 3));
        collider = &capsule;
      }
      collider->isTrigger = random.Range(0, 10) == 0;
      colliders.push_back(collider);
    }
    Frames(1);
  }

  std::vector<Collider*> colliders;
};

TEST_F(FastRayTest, AgreesWithBulletOnRandomRays) {
  Rng random(1234);
  BuildStage(random);
  BulletReference bullet(colliders);
  const LayerMask masks[] = {kAllLayers, LayerBit(Layers::Obstacle), MaskOf({Layers::Obstacle, Layers::Enemy})};

  int rays = 0, hits = 0, grazing = 0;
  while (rays < 4000) {
    const Vector3 origin{random.Range(-22.0f, 22.0f), random.Range(0.0f, 2.0f), random.Range(-22.0f, 22.0f)};
    if (!Physics::OverlapSphere(origin, 0.01f, kAllLayers, true).empty()) continue;  // rays start outside
    // Mostly level view-cone rays, some in any direction.
    Vector3 direction = Math::DirectionOfYaw(random.Range(0.0f, 360.0f));
    if (random.Range(0, 4) == 0)
      direction =
          glm::normalize(Vector3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)));
    const float length = random.Range(0, 3) == 0 ? 40.0f : 6.0f;
    const LayerMask mask = masks[random.Range(0, 3)];
    ++rays;

    RaycastHit ours;
    const bool weHit = Physics::Raycast(origin, direction, ours, length, mask);
    float bulletDistance = 0;
    Collider* theirs = bullet.Raycast(origin, direction, length, mask, bulletDistance);
    if (weHit) {
      // Ours is exact: the hit lies on the shape, and a millimetre before it the ray is still outside.
      const WorldShape& shape = StateOf(*ours.collider)->world;
      ASSERT_TRUE(SphereOverlapsShape(ours.point, 1e-4f, shape)) << "ray " << rays;
      ASSERT_FALSE(SphereOverlapsShape(origin + direction * (ours.distance - 1e-3f), 0, shape)) << "ray " << rays;
    }
    if (weHit && theirs == ours.collider) {
      ++hits;
      // Measured across the surface, Bullet's hit lies within its tolerance
      // of ours (a ray meeting a face at a shallow angle stretches it along the ray).
      const float across = std::abs(ours.distance - bulletDistance) * std::abs(glm::dot(direction, ours.normal));
      ASSERT_LT(across, 6e-3f) << "ray " << rays << ": ours " << ours.distance << ", Bullet's " << bulletDistance;
      continue;
    }
    if (!weHit && theirs == nullptr) continue;
    // They differ only where a ray grazes an edge, within Bullet's tolerance:
    // then nudging the ray a millimetre or two gives Bullet's answer.
    bool explained = false;
    constexpr float kNudge = 1.5e-3f;
    for (const Vector3& nudge : {Vector3(kNudge, 0, 0), Vector3(-kNudge, 0, 0), Vector3(0, kNudge, 0),
                                 Vector3(0, -kNudge, 0), Vector3(0, 0, kNudge), Vector3(0, 0, -kNudge)}) {
      RaycastHit nudged;
      const bool nudgedHit = Physics::Raycast(origin + nudge, direction, nudged, length + 2 * kNudge, mask);
      explained = explained || (nudgedHit ? nudged.collider : nullptr) == theirs;
    }
    ASSERT_TRUE(explained) << "ray " << rays << " from (" << origin.x << ", " << origin.y << ", " << origin.z
                           << "): ours " << (weHit ? ours.distance : -1) << ", Bullet's " << bulletDistance;
    ++grazing;
  }
  EXPECT_GT(hits, rays / 4) << "the stage is dense enough to test";
  EXPECT_LT(grazing, rays / 200) << "grazing disagreements stay rare";
}

// A view cone's rays through RayFan must be the rays Physics::Raycast casts,
// to the last bit: the fans and what the game decides from them stay the same.
// Origins anywhere (inside shapes too), level rays every way (the axes
// exactly, where a direction component is 0), short and long reaches.
TEST_F(FastRayTest, RayFanAnswersExactlyAsRaycast) {
  Rng random(99);
  BuildStage(random);
  const LayerMask masks[] = {kAllLayers, LayerBit(Layers::Obstacle), MaskOf({Layers::Obstacle, Layers::Enemy})};
  RayFan fan;
  int rays = 0, hits = 0;
  for (int origins = 0; origins < 300; ++origins) {
    const Vector3 origin{random.Range(-22.0f, 22.0f), random.Range(-0.5f, 2.5f), random.Range(-22.0f, 22.0f)};
    const float reach = random.Range(0, 4) == 0 ? 40.0f : 6.0f;
    const LayerMask mask = masks[random.Range(0, 3)];
    fan.Gather(origin, reach, mask);
    for (int i = 0; i < 48; ++i, ++rays) {
      const float yaw = i < 8 ? 45.0f * static_cast<float>(i) : random.Range(-180.0f, 540.0f);
      const Vector3 direction = Math::DirectionOfYaw(yaw) * (i % 3 == 0 ? 2.5f : 1.0f);
      RaycastHit expected;
      const bool expectHit = Physics::Raycast(origin, direction, expected, reach, mask);
      RayFan::Hit hit;
      ASSERT_EQ(fan.Cast(direction, hit), expectHit) << "origin " << origins << ", yaw " << yaw;
      if (!expectHit) continue;
      ++hits;
      ASSERT_EQ(hit.distance, expected.distance) << "origin " << origins << ", yaw " << yaw;
      ASSERT_EQ(hit.point, expected.point) << "origin " << origins << ", yaw " << yaw;
    }
  }
  EXPECT_GT(hits, rays / 4) << "the stage is dense enough to test";
}

TEST_F(FastRayTest, RayFanHandsOtherRaysToRaycast) {
  Rng random(5);
  BuildStage(random);
  RayFan fan;
  const Vector3 origin{0, 1, 0};
  const Vector3 tilted = glm::normalize(Vector3(1, -0.3f, 0.2f));
  struct Case {
    const char* name;
    float reach;
    Vector3 direction;
  };
  for (const Case& c : {Case{"tilted", 30, tilted}, Case{"endless", kInfiniteDistance, Vector3(0, 0, 1)},
                        Case{"negative reach", -1, Vector3(0, 0, 1)}, Case{"zero direction", 6, Vector3(0)}}) {
    SCOPED_TRACE(c.name);
    fan.Gather(origin, c.reach, kAllLayers);
    RaycastHit expected;
    const bool expectHit = Physics::Raycast(origin, c.direction, expected, c.reach, kAllLayers);
    RayFan::Hit hit;
    ASSERT_EQ(fan.Cast(c.direction, hit), expectHit);
    if (expectHit) {
      EXPECT_EQ(hit.distance, expected.distance);
    }
  }
}

}  // namespace
}  // namespace hb
