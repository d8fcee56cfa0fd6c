// One frame of the busiest stage's view cones: 12 arc cones (41 rays each at
// the game's resolution, plus the edge refinement; 61 and 101 for comparison)
// rebuilt against a stage of about 300 boxes, and their sight tests.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Layers.h"
#include "game/player/Player.h"
#include "game/security/ArcFOV.h"
#include "game/security/SecurityCamera.h"
#include "game/security/SecurityManager.h"
#include "game/security/SecurityPrefabs.h"
#include "tests/support/FakeMission.h"

namespace hb {
namespace {

constexpr int kCones = 12;
// Degrees a sweeping cone turns in one frame (a camera at 15 degrees a second).
constexpr float kSweepPerFrame = 0.25f;

// A 24 × 36 stage of tall trees and walls, crates and low kerbs (under the
// cone height) on a ground slab; the hero in the middle; 12 cameras' cones
// standing in the open, each looking a random way.
class ConeStage {
 public:
  ConeStage() {
    Log::SetConsoleEnabled(false);
    engine_.AddSystem(std::make_unique<PhysicsWorld>());
    Scene& scene = engine_.Scenes().ActiveScene();
    scene.CreateEntity("Flow").AddComponent<test::FakeMission>();  // in a stage
    scene.CreateEntity("SecurityManager").AddComponent<SecurityManager>();
    Entity& hero = scene.CreateEntity("Hero");
    hero.SetTag("Player");
    hero.AddComponent<Player>();
    hero.GetTransform().SetPosition({12, 0, 18});

    std::mt19937 random(11);
    auto range = [&](float min, float max) { return std::uniform_real_distribution<float>(min, max)(random); };
    AddBox({12, -0.5f, 18}, {24, 1, 36}, 0);
    while (boxes_ < 300) {
      const float kind = range(0, 1);
      const float x = range(1, 23), z = range(1, 35);
      if (kind < 0.45f) {
        AddBox({x, 2, z}, {1, 5, 1}, 0);  // a tree
      } else if (kind < 0.75f) {
        AddBox({x, 1.25f, z}, {range(1, 4), 2.5f, 0.3f}, range(0, 180));  // a wall
      } else if (kind < 0.9f) {
        AddBox({x, 0.5f, z}, {1, 1, 1}, range(0, 90));  // a crate
      } else {
        AddBox({x, 0.15f, z}, {2, 0.3f, 0.3f}, range(0, 180));  // a kerb
      }
    }
    engine_.RunFixedFrames(1);

    while (static_cast<int>(cones_.size()) < kCones) {
      const Vector3 eye{range(2, 22), kViewConeHeight, range(2, 34)};
      if (!Physics::OverlapSphere(eye, 0.5f, LayerBit(Layers::Obstacle)).empty()) continue;
      Entity& camera = scene.CreateEntity("Camera");
      camera.GetTransform().SetPosition(eye);
      camera.GetTransform().SetEulerAngles({0, range(0, 360), 0});
      cones_.push_back(&AddArcFOV(camera, &camera.AddComponent<SecurityCamera>(), Vector3(0)));
    }
    engine_.RunFixedFrames(2);  // the cones start and make their meshes
  }

  // Rays per degree of every cone (ViewConeTuning's default is the game's).
  void SetMeshResolution(float resolution) {
    for (ArcFOV* cone : cones_) cone->meshResolution = resolution;
  }
  void DrawMeshes() {
    for (ArcFOV* cone : cones_) cone->DrawFieldOfView();
  }
  // Turns every cone a little, as a sweeping camera's head turns each frame,
  // so the next DrawMeshes must rebuild every fan.
  void TurnCones() {
    for (ArcFOV* cone : cones_) {
      Transform& transform = cone->GetEntity().GetTransform();
      transform.SetEulerAngles(transform.EulerAngles() + Vector3(0, kSweepPerFrame, 0));
    }
  }
  void TestSight() {
    for (ArcFOV* cone : cones_) cone->FindPlayer();
  }
  size_t Vertices() const {
    size_t count = 0;
    for (const ArcFOV* cone : cones_) count += cone->mesh->VertexCount();
    return count;
  }
  int Seeing() const {
    int count = 0;
    for (const ArcFOV* cone : cones_) count += cone->playerInSight ? 1 : 0;
    return count;
  }
  void Frame() { engine_.RunFixedFrames(1); }

 private:
  void AddBox(const Vector3& center, const Vector3& size, float yaw) {
    Entity& box = engine_.Scenes().ActiveScene().CreateEntity("Box" + std::to_string(boxes_++));
    box.SetTag("Obstacle");
    box.SetLayer(Layers::Obstacle);
    box.GetTransform().SetPosition(center);
    box.GetTransform().SetEulerAngles({0, yaw, 0});
    box.AddComponent<BoxCollider>().size = size;
  }

  Engine engine_;
  int boxes_ = 0;
  std::vector<ArcFOV*> cones_;
};

ConeStage& Stage() {
  static ConeStage stage;
  return stage;
}

// The argument of the mesh benchmarks: steps over a cone's 80 degrees (the
// fan casts one ray more).
void UseRaysPerCone(ConeStage& stage, const benchmark::State& state) {
  stage.SetMeshResolution(static_cast<float>(state.range(0)) / ArcFOV::kViewAngle);
}

// The per-frame rebuild of the 12 fans, every cone turning.
void BM_ConeMeshes(benchmark::State& state) {
  ConeStage& stage = Stage();
  UseRaysPerCone(stage, state);
  for (auto _ : state) {
    stage.TurnCones();
    stage.DrawMeshes();
  }
  state.counters["vertices"] = static_cast<double>(stage.Vertices());
}
BENCHMARK(BM_ConeMeshes)->Arg(40)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

// The 12 fans of cones that stand still over still walls: nothing to rebuild.
void BM_StillConeMeshes(benchmark::State& state) {
  ConeStage& stage = Stage();
  UseRaysPerCone(stage, state);
  for (auto _ : state) stage.DrawMeshes();
}
BENCHMARK(BM_StillConeMeshes)->Arg(40)->Unit(benchmark::kMicrosecond);

// The 12 sight tests (each cone runs one every 0.05 s, every third frame).
void BM_ConeSightTests(benchmark::State& state) {
  ConeStage& stage = Stage();
  for (auto _ : state) stage.TestSight();
  state.counters["seeing"] = stage.Seeing();
}
BENCHMARK(BM_ConeSightTests)->Unit(benchmark::kMicrosecond);

// A frame's worst case: every fan rebuilt and every cone testing at once.
void BM_ConeFrame(benchmark::State& state) {
  ConeStage& stage = Stage();
  UseRaysPerCone(stage, state);
  for (auto _ : state) {
    stage.TurnCones();
    stage.DrawMeshes();
    stage.TestSight();
  }
}
BENCHMARK(BM_ConeFrame)->Arg(40)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

// A whole engine frame of that stage: the physics step, the cones' routines
// and their late rebuild.
void BM_StageFrame(benchmark::State& state) {
  ConeStage& stage = Stage();
  UseRaysPerCone(stage, state);
  for (auto _ : state) stage.Frame();
}
BENCHMARK(BM_StageFrame)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
