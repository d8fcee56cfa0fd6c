/*
 * Times two navigation jobs on one synthetic level: building the navigation mesh, and querying a
 * path over a finished mesh. Both benchmarks get their boxes from the same generator, which
 * repeats one stage layout along +z, so their figures describe the same geometry. Input is made
 * before the timed loop, and the path benchmark also builds its mesh there, since a query needs a
 * successful build first.
 */
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"

#include <benchmark/benchmark.h>

namespace hb {
namespace {

constexpr int kStages = 5;
constexpr float kStageWidth = 20, kStageLength = 30;
constexpr float kBridgeWidth = 3, kBridgeLength = 12;
constexpr float kWallHeight = 2;

// Each stage is preceded by its bridge, so starts are 42 apart: stage 0 at z = 12, stage 2 at 12 +
// 2 * 42 = 96.
float StageStart(int stage) { return kBridgeLength + stage * (kStageLength + kBridgeLength); }

// The box is 1 thick and centred at y = -0.5, which puts its top, the walking surface, at y = 0.
NavBox Slab(float x0, float x1, float z0, float z1) {
  return NavBox::FromCenterSize({(x0 + x1) / 2, -0.5f, (z0 + z1) / 2}, {x1 - x0, 1, z1 - z0});
}

// A mission-sized level: five 20 x 30 stages along +z with a bridge before
// each and after the last, each stage with ten walls and crates (some turned)
// and a border wall down either side.
NavBuildInput FiveStageLevel() {
  // Centres are relative to the stage's start; y is half the height, so each piece stands on the
  // floor.
  struct Piece {
    Vector3 center, size;
    float yaw;
  };
  const Piece pieces[] = {
      {{-5, 1, 5}, {6, 2, 0.5f}, 0},
      {{5, 1, 9}, {6, 2, 0.5f}, 0},
      {{0, 0.5f, 13}, {2, 1, 2}, 45},
      {{-6, 1, 17}, {0.5f, 2, 5}, 0},
      {{6, 1, 17}, {0.5f, 2, 5}, 0},
      {{0, 1, 20}, {8, 2, 0.5f}, 0},
      {{-3, 0.4f, 24}, {1.5f, 0.8f, 1.5f}, 20},
      {{4, 0.4f, 25}, {1.5f, 0.8f, 1.5f}, 70},
      {{-7, 1, 27}, {3, 2, 0.5f}, 30},
      {{7, 1, 3}, {3, 2, 0.5f}, -30},
  };
  NavBuildInput input;
  for (int s = 0; s < kStages; ++s) {
    const float z0 = StageStart(s);
    input.walkableBoxes.push_back(Slab(-kStageWidth / 2, kStageWidth / 2, z0, z0 + kStageLength));
    input.walkableBoxes.push_back(Slab(-kBridgeWidth / 2, kBridgeWidth / 2, z0 - kBridgeLength, z0));
    for (const Piece& p : pieces)
      input.obstacleBoxes.push_back(
          NavBox::FromCenterSize(p.center + Vector3(0, 0, z0), p.size, Math::FromEuler({0, p.yaw, 0})));
    // Centred at x = ±9.75 and 0.5 thick, the walls end flush with the slab's edges at ±10.
    for (float side : {-1.0f, 1.0f})
      input.obstacleBoxes.push_back(
          NavBox::FromCenterSize({side * (kStageWidth / 2 - 0.25f), kWallHeight / 2, z0 + kStageLength / 2},
                                 {0.5f, kWallHeight, kStageLength}));
  }
  // The loop adds only the bridge before each stage, so the last one, z = 210 to 222, is added
  // here.
  const float end = StageStart(kStages - 1) + kStageLength;
  input.walkableBoxes.push_back(Slab(-kBridgeWidth / 2, kBridgeWidth / 2, end, end + kBridgeLength));
  return input;
}

void BM_BuildFiveStageLevel(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const NavBuildInput input = FiveStageLevel();
  NavBuildSettings settings;
  settings.partition = static_cast<NavPartition>(state.range(0));
  NavigationSystem navigation;
  for (auto _ : state) {
    if (!navigation.Build(input, settings)) state.SkipWithError("build failed");
  }
  state.counters["polygons"] = navigation.PolygonCount();
  state.SetLabel(settings.partition == NavPartition::Watershed ? "watershed" : "monotone");
}
BENCHMARK(BM_BuildFiveStageLevel)
    ->Arg(static_cast<int>(NavPartition::Watershed))
    ->Arg(static_cast<int>(NavPartition::Monotone))
    ->Unit(benchmark::kMillisecond);

// A guard's reachability check: from the start of stage 3 to its far end,
// around its walls and crates (Complete), or to the next stage from a level
// with its bridges left out (Partial: the search sees the whole stage).
void BM_PathAcrossOneStage(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const bool unreachable = state.range(0) != 0;
  NavBuildInput input = FiveStageLevel();
  // Slabs are not turned, so this matrix entry grows with their x width: the 3-wide bridges fall
  // below the limit of 10, the 20-wide stages do not.
  if (unreachable)
    std::erase_if(input.walkableBoxes, [](const NavBox& box) { return box.toWorld[0][0] < kStageWidth / 2; });
  NavigationSystem navigation;
  if (!navigation.Build(input, NavBuildSettings{})) {
    state.SkipWithError("build failed");
    return;
  }
  const float z0 = StageStart(2);
  const Vector3 from{-8, 0, z0 + 1};
  // Index 2 starts at z = 96, so the reachable query runs from (-8, 97) to (8, 125) in x and z;
  // the other aims at z = 153, on the next stage.
  const Vector3 to = unreachable ? Vector3{8, 0, StageStart(3) + 15} : Vector3{8, 0, z0 + kStageLength - 1};
  const NavPathStatus expected = unreachable ? NavPathStatus::Partial : NavPathStatus::Complete;
  NavPath path;
  for (auto _ : state) {
    if (navigation.CalculatePath(from, to, path) != expected) state.SkipWithError("unexpected path status");
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  state.SetLabel(unreachable ? "partial" : "complete");
}
BENCHMARK(BM_PathAcrossOneStage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
