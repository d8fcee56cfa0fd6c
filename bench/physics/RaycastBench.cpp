// View-cone ray casts against a stage of about 300 boxes: the game's sight
// checks cast 12 cones of about 100 level rays, 6 units long, per check.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Layers.h"

namespace hb {
namespace {

constexpr int kCones = 12;
constexpr int kRaysPerCone = 100;
constexpr float kConeAngle = 80;
constexpr float kEyeHeight = 1;

// A 30 × 40 stage: a ground slab, border walls, rows of tree walls, and
// scattered walls, crates and low kerbs (the kerbs stay under the eye height).
class Stage {
 public:
  explicit Stage(float rayLength) : rayLength_(rayLength) {
    Log::SetConsoleEnabled(false);
    engine_.AddSystem(std::make_unique<PhysicsWorld>());
    std::mt19937 random(7);
    auto range = [&](float min, float max) { return std::uniform_real_distribution<float>(min, max)(random); };
    AddBox({15, -0.5f, 20}, {30, 1, 40}, 0);
    AddBox({-0.5f, 2, 20}, {1, 5, 40}, 0);
    AddBox({30.5f, 2, 20}, {1, 5, 40}, 0);
    AddBox({15, 2, -0.5f}, {30, 5, 1}, 0);
    AddBox({15, 2, 40.5f}, {30, 5, 1}, 0);
    while (colliders_ < 300) {
      const float kind = range(0, 1);
      const Vector3 at{range(1, 29), 0, range(1, 39)};
      if (kind < 0.5f) {
        AddBox({at.x, 2, at.z}, {1, 5, 1}, 0);  // a tree
      } else if (kind < 0.75f) {
        AddBox({at.x, 2, at.z}, {range(1, 4), 5, 0.3f}, range(0, 180));  // a wall
      } else if (kind < 0.9f) {
        AddBox({at.x, 0.5f, at.z}, {1, 1, 1}, range(0, 90));  // a crate
      } else {
        AddBox({at.x, 0.15f, at.z}, {2, 0.3f, 0.3f}, range(0, 180));  // a kerb
      }
    }
    engine_.RunFixedFrames(1);

    // Guards stand in the open, each looking a random way.
    while (static_cast<int>(eyes_.size()) < kCones) {
      const Vector3 eye{range(2, 28), kEyeHeight, range(2, 38)};
      if (!Physics::OverlapSphere(eye, 0.4f).empty()) continue;
      eyes_.push_back(eye);
      const float facing = range(0, 360);
      for (int i = 0; i < kRaysPerCone; ++i)
        directions_.push_back(
            Math::DirectionOfYaw(facing - kConeAngle / 2 + kConeAngle * static_cast<float>(i) / (kRaysPerCone - 1)));
    }
  }

  // One sight check: every ray of every cone; returns how many hit.
  int CastCones() const {
    int hits = 0;
    for (int cone = 0; cone < kCones; ++cone)
      for (int i = 0; i < kRaysPerCone; ++i) {
        RaycastHit hit;
        hits +=
            Physics::Raycast(eyes_[cone], directions_[cone * kRaysPerCone + i], hit, rayLength_, kObstacles) ? 1 : 0;
      }
    return hits;
  }

  // A hero walking the stage with a trigger volume, and guards' bush triggers.
  void AddPlayers() {
    Scene& scene = engine_.Scenes().ActiveScene();
    Entity& hero = scene.CreateEntity("Hero");
    hero.GetTransform().SetPosition({15, 0, 2});
    hero.AddComponent<CapsuleCollider>().center = {0, 1, 0};
    SphereCollider& sense = hero.AddComponent<SphereCollider>();
    sense.isTrigger = true;
    hero_ = &hero.AddComponent<Rigidbody>();
    hero_->freezeRotationX = hero_->freezeRotationY = hero_->freezeRotationZ = true;
    for (int i = 0; i < 10; ++i) {
      Entity& bush = scene.CreateEntity("Bush");
      bush.GetTransform().SetPosition({3.0f + 2.5f * i, 0.5f, 20});
      BoxCollider& volume = bush.AddComponent<BoxCollider>();
      volume.size = {2, 1, 2};
      volume.isTrigger = true;
    }
  }
  // One frame of 1/60 s with the hero walking.
  void Step() {
    hero_->velocity = {0.5f, 0, 3};
    engine_.RunFixedFrames(1);
  }

  // The same rays through Bullet's generic ray test over the same shapes
  // (whose rounded box edges let a few more rays slip by).
  void BuildBulletWorld() { bullet_ = std::make_unique<BulletWorld>(engine_); }
  int CastConesWithBullet() {
    int hits = 0;
    for (int cone = 0; cone < kCones; ++cone)
      for (int i = 0; i < kRaysPerCone; ++i) {
        const btVector3 from = ToBt(eyes_[cone]);
        const btVector3 to = ToBt(eyes_[cone] + directions_[cone * kRaysPerCone + i] * rayLength_);
        btCollisionWorld::ClosestRayResultCallback nearest(from, to);
        bullet_->world.rayTest(from, to, nearest);
        hits += nearest.hasHit() ? 1 : 0;
      }
    return hits;
  }

 private:
  static constexpr LayerMask kObstacles = LayerBit(Layers::Obstacle);

  struct BulletWorld {
    explicit BulletWorld(Engine& engine) {
      for (const auto& root : engine.Scenes().ActiveScene().Roots()) {  // the boxes
        const ColliderState& state = *StateOf(*root->GetComponent<Collider>());
        auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(state.shape.get());
        object->setWorldTransform(state.object.getWorldTransform());
        world.addCollisionObject(object.get());
      }
    }
    ~BulletWorld() {
      for (auto& object : objects) world.removeCollisionObject(object.get());
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
  };

  void AddBox(const Vector3& center, const Vector3& size, float yaw) {
    Entity& e = engine_.Scenes().ActiveScene().CreateEntity("Box");
    e.SetLayer(Layers::Obstacle);
    e.GetTransform().SetPosition(center);
    e.GetTransform().SetEulerAngles({0, yaw, 0});
    e.AddComponent<BoxCollider>().size = size;
    ++colliders_;
  }

  Engine engine_;
  float rayLength_;
  int colliders_ = 0;
  std::vector<Vector3> eyes_;
  std::vector<Vector3> directions_;
  std::unique_ptr<BulletWorld> bullet_;
  Rigidbody* hero_ = nullptr;
};

// One iteration is one sight check: 12 cones × 100 rays, through our grid or
// through Bullet's generic ray test over the same shapes.
void BM_ViewCones(benchmark::State& state, bool bulletRayTest) {
  Stage stage(static_cast<float>(state.range(0)));
  if (bulletRayTest) stage.BuildBulletWorld();
  int hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = bulletRayTest ? stage.CastConesWithBullet() : stage.CastCones());
  const double rays = static_cast<double>(state.iterations()) * kCones * kRaysPerCone;
  state.counters["rays/s"] = benchmark::Counter(rays, benchmark::Counter::kIsRate);
  state.counters["hit share"] = static_cast<double>(hits) / (kCones * kRaysPerCone);
}
BENCHMARK_CAPTURE(BM_ViewCones, grid, false)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ViewCones, bulletRayTest, true)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);

// A whole frame with the physics step over the stage: sync of 300 static
// colliders, one dynamic capsule, eleven triggers.
void BM_FrameWithStep(benchmark::State& state) {
  Stage stage(6);
  stage.AddPlayers();
  for (auto _ : state) stage.Step();
}
BENCHMARK(BM_FrameWithStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
