#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace hb {
namespace {

// The headless speed of the program played by the bot: one whole mission
// (the menu's play button, the loading bar, three stages, the end ride and
// the victory popup), start-up included. "game_s_per_wall_s" is simulated
// seconds per second of wall time (goal: at least 300 in a Release build).
void BM_AutoplayMission(benchmark::State& state) {
  const int mission = static_cast<int>(state.range(0));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hushblade-autoplay-bench";
  Log::SetConsoleEnabled(false);
  double gameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
    LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    options.level = mission;
    options.missions = 1;
    options.dataDir = folder.string();
    if (RunGame(options) != 0) {
      state.SkipWithError("the bot did not win the mission");
      break;
    }
    gameSeconds += Time::GameTime();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(folder);
  Log::SetConsoleEnabled(true);
}
// Mission 1 (three stages) and mission 6 (five stages, the longest design).
BENCHMARK(BM_AutoplayMission)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hb
