// A stage-sized frame at 1080 x 1920 offscreen: about 2,000 low-poly objects,
// 12 view cones rebuilt every frame, water, blob shadows, particles, lines and
// 50 interface quads. Run it under Mesa's llvmpipe (no GPU needed);
// LP_NUM_THREADS sets how many cores the software rasterizer uses;
// HUSHBLADE_BENCH_CAPTURE=picture.png saves one frame of the scene.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/window/Platform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace hb {
namespace {

std::shared_ptr<Material> Paint(const Vector4& color, Shading shading = Shading::Lit) {
  auto material = std::make_shared<Material>();
  material->color = color;
  material->shading = shading;
  return material;
}

// Rebuilds a view-cone fan whose reach wobbles like one clipped by walls.
void BuildCone(Mesh& cone, float time, int index) {
  constexpr int kRays = 40;
  cone.Clear();
  cone.positions.push_back({0, 0, 0});
  for (int i = 0; i <= kRays; ++i) {
    const float a = (-35 + 70 * static_cast<float>(i) / kRays) * Math::kDeg2Rad;
    const float reach = 5 + std::sin(time * 3 + static_cast<float>(i) * 0.3f + static_cast<float>(index)) * 1.5f;
    cone.positions.push_back({reach * std::sin(a), 0, reach * std::cos(a)});
  }
  for (uint32_t i = 0; i < kRays; ++i) cone.indices.insert(cone.indices.end(), {0u, i + 1, i + 2});
  cone.MarkChanged();
}

struct StageScene {
  std::vector<std::shared_ptr<Mesh>> cones;
  CpuTexture atlas;
  UiDrawList ui;
};

void BuildStage(Scene& scene, StageScene& stage) {
  Random::Seed(1);
  Entity& cameraEntity = scene.CreateEntity("Camera");
  cameraEntity.GetTransform().SetPosition({0, 16, -6});
  cameraEntity.GetTransform().SetEulerAngles({55, 0, 0});
  cameraEntity.AddComponent<Camera>().fieldOfView = 37;
  Entity& sun = scene.CreateEntity("Sun");
  sun.GetTransform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<DirectionalLight>();

  const auto tree = std::make_shared<Mesh>(Shapes::Merge({
      {Shapes::Cylinder(0.12f, 0.8f, 6), Shapes::Place({0, 0.4f, 0}), {0.45f, 0.3f, 0.2f, 1}},
      {Shapes::Cone(0.6f, 1.4f, 7), Shapes::Place({0, 1.4f, 0}), {0.25f, 0.6f, 0.3f, 1}},
  }, "Tree"));
  const auto guard = std::make_shared<Mesh>(Shapes::Merge({
      {Shapes::Capsule(0.3f, 1.1f, 8, 4), Shapes::Place({0, 0.55f, 0}), Vector4(1)},
      {Shapes::Sphere(0.22f, 8, 4), Shapes::Place({0, 1.3f, 0}), {1, 0.85f, 0.7f, 1}},
  }, "Guard"));
  const auto crate = std::make_shared<Mesh>(Shapes::Box(Vector3(0.8f)));
  const auto wall = std::make_shared<Mesh>(Shapes::Box({2, 1.2f, 0.3f}));
  const auto rock = std::make_shared<Mesh>(Shapes::Sphere(0.4f, 6, 4));
  const auto pillar = std::make_shared<Mesh>(Shapes::Cylinder(0.25f, 1.5f, 8));
  const auto bush = std::make_shared<Mesh>(Shapes::Sphere(0.5f, 7, 4));
  const auto platform = std::make_shared<Mesh>(Shapes::Box({6, 0.6f, 6}));
  const auto water = std::make_shared<Mesh>(Shapes::Plane(60, 120, 40, 80));

  const std::shared_ptr<Mesh> props[] = {tree, crate, wall, rock, pillar, bush};
  const std::shared_ptr<Material> paints[] = {Paint({1, 1, 1, 1}), Paint({0.8f, 0.6f, 0.4f, 1}),
                                              Paint({0.85f, 0.82f, 0.75f, 1}), Paint({0.6f, 0.6f, 0.62f, 1}),
                                              Paint({0.9f, 0.9f, 0.85f, 1}), Paint({0.3f, 0.65f, 0.35f, 1})};
  const auto ground = Paint({0.62f, 0.7f, 0.5f, 1});
  const auto guardPaint = Paint({0.25f, 0.3f, 0.45f, 1});
  auto waterPaint = Paint({0.2f, 0.55f, 0.8f, 1}, Shading::Water);

  const auto place = [&scene](const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                              const Vector3& position, float yaw) -> Entity& {
    Entity& entity = scene.CreateEntity(name);
    entity.GetTransform().SetPosition(position);
    entity.GetTransform().SetEulerAngles({0, yaw, 0});
    entity.AddComponent<MeshRenderer>(mesh, material);
    return entity;
  };

  place("Water", water, waterPaint, {0, -0.4f, 20}, 0);
  // Islands: a 3 x 6 grid of platforms, the stage seen from above at an angle.
  for (int x = -1; x <= 1; ++x)
    for (int z = 0; z < 6; ++z) place("Platform", platform, ground, {x * 6.5f, -0.3f, z * 6.5f}, 0);
  // Props scattered over the islands: 1,900 of them.
  for (int i = 0; i < 1900; ++i) {
    const int kind = i % 6;
    const Vector3 p{Random::Range(-9.5f, 9.5f), 0, Random::Range(-3.0f, 35.5f)};
    place("Prop", props[kind], paints[kind], p + Vector3(0, kind == 1 ? 0.4f : kind == 2 ? 0.6f : 0, 0),
          Random::Range(0.0f, 360.0f));
  }
  // Guards with blob shadows, each with a view cone.
  for (int i = 0; i < 60; ++i) {
    Entity& figure = scene.CreateEntity("Guard");
    figure.GetTransform().SetPosition({Random::Range(-9.0f, 9.0f), 0, Random::Range(-2.0f, 34.0f)});
    figure.GetTransform().SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
    figure.AddComponent<BlobShadow>().radius = 0.45f;
    Entity& body = scene.CreateEntity("Body", &figure);
    body.AddComponent<MeshRenderer>(guard, guardPaint);
    if (i < 12) {
      auto cone = std::make_shared<Mesh>("ViewCone");
      BuildCone(*cone, 0, i);
      auto coneMaterial = Paint({0.3f, 1, 0.3f, 0.35f}, Shading::Unlit);
      coneMaterial->transparent = true;
      coneMaterial->doubleSided = true;
      Entity& coneEntity = scene.CreateEntity("ViewCone", &figure);
      coneEntity.GetTransform().SetLocalPosition({0, 0.05f, 0});
      coneEntity.AddComponent<MeshRenderer>(cone, coneMaterial);
      stage.cones.push_back(cone);
    }
  }
  for (int i = 0; i < 2; ++i) {
    Entity& sparks = scene.CreateEntity("Sparks");
    sparks.GetTransform().SetPosition({i * 6.0f - 3, 0.5f, 8});
    ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
    system.looping = true;
    system.emissionRate = 60;
    system.startLifetime = {1.5f, 2};
    system.startSize = {0.15f, 0.3f};
    system.startColor = {{1, 0.9f, 0.3f, 1}, {1, 0.5f, 0.1f, 1}};
    system.gravity = {0, -2, 0};
  }
  for (int i = 0; i < 4; ++i) {
    LineRenderer& line = scene.CreateEntity("Path").AddComponent<LineRenderer>();
    for (int k = 0; k <= 16; ++k) line.positions.push_back({-8 + k * 1.0f, 0.1f, 4.0f + i * 7 + std::sin(k * 0.5f)});
    line.color = {1, 0.3f, 0.3f, 0.8f};
  }

  // Interface: 50 quads, half from a 256 x 256 atlas, half plain.
  stage.atlas.width = stage.atlas.height = 256;
  stage.atlas.rgba.assign(256 * 256 * 4, 255);
  for (int i = 0; i < 50; ++i) {
    const float x = 40.0f + (i % 5) * 200.0f;
    const float y = 60.0f + (i / 5) * 180.0f;
    const auto base = static_cast<uint32_t>(stage.ui.vertices.size());
    const Vector4 color{1, 1, 1, 0.9f};
    stage.ui.vertices.push_back({{x, y}, {0, 0}, color});
    stage.ui.vertices.push_back({{x + 160, y}, {1, 0}, color});
    stage.ui.vertices.push_back({{x + 160, y + 120}, {1, 1}, color});
    stage.ui.vertices.push_back({{x, y + 120}, {0, 1}, color});
    stage.ui.batches.push_back({i % 2 == 0 ? &stage.atlas : nullptr, static_cast<uint32_t>(stage.ui.indices.size()), 6});
    stage.ui.indices.insert(stage.ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void RenderStage(benchmark::State& state, bool present) {
  // Offscreen EGL whatever the environment, so the figure is the renderer's.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetConsoleEnabled(false);
  Engine engine;
  WindowOptions options;
  options.width = 1080;
  options.height = 1920;
  options.hidden = !present;
  options.vsync = false;
  WindowSystem& window = AddWindowSystem(engine, options);
  auto& renderer = static_cast<GlRenderer&>(AddGlRenderer(engine, window));
  renderer.SetTargetFrameRate(0);
  StageScene stage;
  BuildStage(engine.Scenes().ActiveScene(), stage);
  // Warm up: shaders, uploads, particles in flight.
  for (int i = 0; i < 30; ++i) {
    renderer.SubmitUi(stage.ui);
    engine.RunFrame(Time::kFixedDeltaTime);
  }
  renderer.Finish();
  if (const char* capture = std::getenv("HUSHBLADE_BENCH_CAPTURE"); capture != nullptr && !present)
    renderer.CaptureScreenshot(capture);

  for (auto _ : state) {
    for (size_t i = 0; i < stage.cones.size(); ++i) BuildCone(*stage.cones[i], static_cast<float>(Time::GameTime()), static_cast<int>(i));
    renderer.SubmitUi(stage.ui);
    engine.RunFrame(Time::kFixedDeltaTime);
    renderer.Finish();
  }
  const RenderStats& stats = renderer.Stats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["culled"] = stats.culled;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  Log::SetConsoleEnabled(true);
}

void BM_StageFrame(benchmark::State& state) { RenderStage(state, false); }
void BM_StageFramePresented(benchmark::State& state) { RenderStage(state, true); }

BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_StageFramePresented)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace hb
