// The cost of building a mission's level when the Gameplay scene starts:
// stages, bridges, theming, vehicles and the one navigation mesh; and of
// reading the game's content (every stage template, the missions) at launch.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/level/LevelManager.h"
#include "game/level/StageLibrary.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameplayScene.h"

#include <benchmark/benchmark.h>

namespace hb {
namespace {

// Mission 6 ("The long road") is the first five-stage design.
constexpr int kFiveStageMission = 6;

void BM_BuildLevelFiveStages(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::shared_ptr<const GameContent> content = LoadGameContent(GameAssetRoot());
  if (content->stages->GetStageSetupPrefabsDec(kFiveStageMission).size() != 5) {
    state.SkipWithError("mission 6 is not a five-stage mission any more");
    return;
  }
  Engine engine;
  engine.Scenes().Register("Bench", [&content](Scene& scene) { BuildLevelManager(scene, *content); });
  int polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.Scenes().LoadSceneNow("Bench");
    LevelManager* level = engine.Scenes().ActiveScene().Find("LevelManager")->GetComponent<LevelManager>();
    state.ResumeTiming();
    level->BuildLevel(kFiveStageMission);
    state.PauseTiming();
    polygons = NavigationSystem::Current()->PolygonCount();
    state.ResumeTiming();
  }
  state.counters["navPolygons"] = polygons;
}
BENCHMARK(BM_BuildLevelFiveStages)->Unit(benchmark::kMillisecond);

void BM_LoadGameContent(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  size_t missions = 0;
  for (auto _ : state) {
    const std::shared_ptr<const GameContent> content = LoadGameContent(GameAssetRoot());
    missions = content->stages->Designs().levelSetups.size();
  }
  state.counters["missions"] = static_cast<double>(missions);
}
BENCHMARK(BM_LoadGameContent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hb
