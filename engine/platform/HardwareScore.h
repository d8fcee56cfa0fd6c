#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hb {

// How fast this machine runs the game, as one number from 0 to 100: higher is
// faster. Two parts, added:
// - processor points (0 to 70): a fixed workload of the integer and float
//   arithmetic the game's frame is made of, timed on one core;
// - renderer points (0 to 30): what draws the frames. A graphics processor
//   earns 30, a software rasterizer (which draws every pixel on the same
//   processor) 5, no renderer at all (headless) 0.
struct HardwareScore {
  float processorPoints = 0;
  float rendererPoints = 0;
  // False when the processor was not timed (a run without a renderer and no
  // cached time): its points are then 0.
  bool processorRated = true;

  float Total() const { return processorPoints + rendererPoints; }
};

enum class RendererKind { None, Software, Hardware };

// The kind of a renderer from its name (OpenGL's GL_RENDERER string; empty:
// no renderer).
RendererKind ClassifyRenderer(std::string_view rendererName);
float RendererPoints(RendererKind kind);

// Seconds one core takes for the fixed workload, the best of three runs (the
// others lose time to whatever else the machine is doing).
double TimeProcessorWorkload();
// A core that takes kReferenceWorkloadSeconds earns 35 points, one twice as
// fast 70 (the most), one half as fast 17.5. The reference puts the
// project's development machines (x86-64 server cores, about 0.02 s) at 45.
float ProcessorPoints(double workloadSeconds);
inline constexpr double kReferenceWorkloadSeconds = 0.026;

// The processor's model name ("model name" in /proc/cpuinfo), or "unknown".
std::string ProcessorName();

// Where a measured workload time is kept between runs, so the game measures
// once per machine: a JSON file {"processor": NAME, "workloadSeconds": S}.
struct HardwareScoreCache {
  std::filesystem::path file;
  std::string processor;  // the machine's processor; a cache of another one is measured again
  std::function<double()> timeWorkload = TimeProcessorWorkload;
  // False: a missing or unsound cache is left as it is and the processor is
  // not rated. A run that draws nothing (headless) has no use for the score,
  // which rates how well the machine can draw, and would spend 0.06 s on it.
  bool measure = true;
};

// The score of this machine with the renderer of that name: the cached
// workload time when the cache file is sound and belongs to this processor;
// otherwise the workload is timed and the cache (re)written, unless
// `cache.measure` is false (processorRated is then false). A damaged cache
// is named in the log with the field and what was expected; one that cannot
// be written is logged and the measured score is used all the same.
HardwareScore LoadOrMeasureHardwareScore(const HardwareScoreCache& cache, std::string_view rendererName);

}  // namespace hb
