// The game's own share of a headless launch: from RunGame to the end of the
// first Gameplay frame of a mission, and out again (the engine torn down),
// as `hushblade --headless --scene Gameplay --level N --frames 1` runs it.
//
// In one process the shared libraries are loaded once and a few tables are
// made on the first run only, so this reads a little below a launch timed
// from outside (/usr/bin/time -v hushblade ...), which is the figure the
// launch goal is about; this bench shows where the game's part moves.

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace hb {
namespace {

// A data folder holding the save of an earlier run, as any launch after the
// first finds it; a fresh folder (no save yet) is a separate case.
void BM_HeadlessLaunchToFirstGameplayFrame(benchmark::State& state) {
  const int mission = static_cast<int>(state.range(0));
  const bool fresh = state.range(1) != 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hushblade-launch-bench";
  Log::SetConsoleEnabled(false);
  LaunchOptions options;
  options.headless = true;
  options.scene = "Gameplay";
  options.level = mission;
  options.frames = 1;
  options.dataDir = folder.string();
  std::filesystem::remove_all(folder);
  if (RunGame(options) != 0) {
    state.SkipWithError("the launch failed");
    return;
  }
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      std::filesystem::remove_all(folder);
      state.ResumeTiming();
    }
    if (RunGame(options) != 0) {
      state.SkipWithError("the launch failed");
      break;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HeadlessLaunchToFirstGameplayFrame)
    ->ArgNames({"mission", "fresh"})
    ->Args({1, 0})
    ->Args({6, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb
