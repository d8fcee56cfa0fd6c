// A stage-sized frame at 1080 x 1920 offscreen: a level of about 2,000
// low-poly objects, 12 view cones rebuilt every frame, water, blob shadows,
// particles, lines and 50 interface quads. Run it under Mesa's llvmpipe (no GPU needed);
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
#include "engine/scene/SceneManager.h"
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

// Appends one interface quad; a null texture draws plain colour.
void AddQuad(UiDrawList& ui, float x, float y, float width, float height, const Vector4& color,
             const CpuTexture* texture) {
  const auto base = static_cast<uint32_t>(ui.vertices.size());
  ui.vertices.push_back({{x, y}, {0, 0}, color});
  ui.vertices.push_back({{x + width, y}, {1, 0}, color});
  ui.vertices.push_back({{x + width, y + height}, {1, 1}, color});
  ui.vertices.push_back({{x, y + height}, {0, 1}, color});
  ui.batches.push_back({texture, static_cast<uint32_t>(ui.indices.size()), 6});
  ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A level of six stages along +z, each of 3 x 3 islands with walls, a forest
// on both banks, props and guards, on water; the camera frames the first.
void BuildStage(Scene& scene, StageScene& stage) {
  Random::Seed(1);
  Entity& cameraEntity = scene.CreateEntity("Camera");
  cameraEntity.GetTransform().SetPosition({0, 30.6f, -17.7f});
  cameraEntity.GetTransform().SetEulerAngles({50, 0, 0});
  cameraEntity.AddComponent<Camera>().fieldOfView = 30;
  Entity& sun = scene.CreateEntity("Sun");
  sun.GetTransform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<DirectionalLight>();

  const auto tree = std::make_shared<Mesh>(Shapes::Merge(
      {
          {Shapes::Cylinder(0.12f, 0.8f, 6), Shapes::Place({0, 0.4f, 0}), {0.45f, 0.3f, 0.2f, 1}},
          {Shapes::Cone(0.7f, 1.6f, 7), Shapes::Place({0, 1.5f, 0}), {0.25f, 0.6f, 0.3f, 1}},
      },
      "Tree"));
  const auto guard = std::make_shared<Mesh>(Shapes::Merge(
      {
          {Shapes::Capsule(0.3f, 1.1f, 8, 4), Shapes::Place({0, 0.55f, 0}), Vector4(1)},
          {Shapes::Sphere(0.22f, 8, 4), Shapes::Place({0, 1.3f, 0}), {1, 0.85f, 0.7f, 1}},
      },
      "Guard"));
  const auto crate = std::make_shared<Mesh>(Shapes::Box(Vector3(0.8f)));
  const auto wall = std::make_shared<Mesh>(Shapes::Box({2, 1.2f, 0.3f}));
  const auto rock = std::make_shared<Mesh>(Shapes::Sphere(0.35f, 6, 4));
  const auto pillar = std::make_shared<Mesh>(Shapes::Cylinder(0.25f, 1.5f, 8));
  const auto bush = std::make_shared<Mesh>(Shapes::Sphere(0.45f, 7, 4));
  const auto platform = std::make_shared<Mesh>(Shapes::Box({5.5f, 0.6f, 5.5f}));
  const auto water = std::make_shared<Mesh>(Shapes::Plane(80, 160, 40, 80));

  const auto white = Paint({1, 1, 1, 1});
  const auto wood = Paint({0.8f, 0.6f, 0.4f, 1});
  const auto plaster = Paint({0.85f, 0.82f, 0.75f, 1});
  const auto stone = Paint({0.6f, 0.6f, 0.62f, 1});
  const auto leaves = Paint({0.3f, 0.65f, 0.35f, 1});
  const auto ground = Paint({0.62f, 0.7f, 0.5f, 1});
  const auto guardPaint = Paint({0.25f, 0.3f, 0.45f, 1});

  const auto place = [&scene](const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                              const Vector3& position, float yaw) -> Entity& {
    Entity& entity = scene.CreateEntity(mesh->name.empty() ? "Prop" : mesh->name);
    entity.GetTransform().SetPosition(position);
    entity.GetTransform().SetEulerAngles({0, yaw, 0});
    entity.AddComponent<MeshRenderer>(mesh, material);
    return entity;
  };
  const auto onIslands = [](float z0) {
    return Vector3(Random::Range(-8.5f, 8.5f), 0, z0 + Random::Range(-2.5f, 14.5f));
  };

  place(water, Paint({0.2f, 0.55f, 0.8f, 1}, Shading::Water), {0, -0.4f, 60}, 0);
  for (int s = 0; s < 6; ++s) {
    const float z0 = static_cast<float>(s) * 22;
    for (int x = -1; x <= 1; ++x)
      for (int z = 0; z < 3; ++z) place(platform, ground, {x * 6.0f, -0.3f, z0 + z * 6.0f}, 0);
    for (int i = 0; i < 20; ++i) {
      const bool alongX = i % 2 == 0;
      place(wall, plaster, {Random::Range(-8.0f, 8.0f), 0.6f, z0 + Random::Range(-2.0f, 14.0f)}, alongX ? 0.0f : 90.0f);
    }
    for (int i = 0; i < 120; ++i) {
      const float side = i % 2 == 0 ? -1.0f : 1.0f;
      place(tree, white, {side * Random::Range(9.5f, 14.0f), 0, z0 + Random::Range(-4.0f, 18.0f)},
            Random::Range(0.0f, 360.0f));
    }
    for (int i = 0; i < 30; ++i) place(crate, wood, onIslands(z0) + Vector3(0, 0.4f, 0), Random::Range(0.0f, 360.0f));
    for (int i = 0; i < 40; ++i) place(rock, stone, onIslands(z0), Random::Range(0.0f, 360.0f));
    for (int i = 0; i < 60; ++i) place(bush, leaves, onIslands(z0), Random::Range(0.0f, 360.0f));
    for (int i = 0; i < 20; ++i) place(pillar, plaster, onIslands(z0) + Vector3(0, 0.75f, 0), 0);
    // Guards with blob shadows; those of the first stage watch with view cones.
    for (int i = 0; i < 12; ++i) {
      Entity& figure = scene.CreateEntity("Guard");
      figure.GetTransform().SetPosition(onIslands(z0));
      figure.GetTransform().SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
      figure.AddComponent<BlobShadow>().radius = 0.45f;
      Entity& body = scene.CreateEntity("Body", &figure);
      body.AddComponent<MeshRenderer>(guard, guardPaint);
      if (s > 0) continue;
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
    for (int k = 0; k <= 16; ++k) line.positions.push_back({-8 + k * 1.0f, 0.1f, 2.0f + i * 3.5f + std::sin(k * 0.5f)});
    line.color = {1, 0.3f, 0.3f, 0.8f};
  }

  // Interface, 50 quads as a play screen has them: a top bar with a progress
  // bar, money and level text from a glyph atlas, skill buttons, the joystick.
  stage.atlas.width = stage.atlas.height = 256;
  stage.atlas.rgba.assign(256 * 256 * 4, 255);
  const CpuTexture* atlas = &stage.atlas;
  UiDrawList& ui = stage.ui;
  AddQuad(ui, 0, 0, 1080, 170, {0, 0, 0, 0.35f}, nullptr);
  AddQuad(ui, 240, 120, 600, 30, {0.2f, 0.2f, 0.2f, 0.8f}, nullptr);
  AddQuad(ui, 240, 120, 380, 30, {1, 0.8f, 0.2f, 1}, nullptr);
  AddQuad(ui, 30, 30, 96, 96, Vector4(1), atlas);
  AddQuad(ui, 960, 30, 90, 90, Vector4(1), atlas);
  for (int i = 0; i < 26; ++i) AddQuad(ui, 140.0f + i * 30.0f, 40, 40, 56, Vector4(1), atlas);
  for (int i = 0; i < 5; ++i) AddQuad(ui, 930, 520.0f + i * 170.0f, 130, 150, Vector4(1), atlas);
  for (int i = 0; i < 5; ++i) AddQuad(ui, 960, 600.0f + i * 170.0f, 48, 48, {1, 0.3f, 0.3f, 1}, nullptr);
  for (int i = 0; i < 6; ++i) AddQuad(ui, 60.0f + i * 70.0f, 230, 50, 50, Vector4(1), atlas);
  AddQuad(ui, 380, 1480, 320, 320, {1, 1, 1, 0.5f}, atlas);
  AddQuad(ui, 470, 1570, 140, 140, Vector4(1), atlas);
}

void RenderStage(benchmark::State& state, bool present, float scale = 1) {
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
  renderer.SetRenderScale(scale);
  // A scale other than 1 is drawn as asked even under llvmpipe, to show what
  // the stretch costs there.
  renderer.SetFullQualityOnSoftware(scale != 1);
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
    for (size_t i = 0; i < stage.cones.size(); ++i)
      BuildCone(*stage.cones[i], static_cast<float>(Time::GameTime()), static_cast<int>(i));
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
// The desktop's own graphics level asks for the scene at 0.8 of the window,
// stretched over the frame (docs/device.md); the renderer draws it so on a
// graphics processor only.
void BM_StageFrameScaled(benchmark::State& state) { RenderStage(state, true, 0.8f); }

BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_StageFramePresented)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_StageFrameScaled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace hb
