#pragma once

#include "engine/core/Engine.h"

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

namespace hb {

// Wall-clock seconds one frame spent in each of its parts. Update is
// everything before the renderer (input, physics, scenes, routines, interface,
// audio); draw is the renderer issuing the frame; present is showing it
// (a buffer swap, which also waits for the graphics processor and, with
// vsync, for the display). The sleep that holds the frame rate is in none.
struct FrameTimes {
  float update = 0;
  float draw = 0;
  float present = 0;

  float Total() const { return update + draw + present; }
};

struct Percentiles {
  float median = 0;
  float p95 = 0;
  float p99 = 0;
};

// What a run's frames came to.
struct FrameSummary {
  size_t frames = 0;
  Percentiles total;
  Percentiles update;
  Percentiles draw;
  Percentiles present;
  size_t overBudget = 0;  // frames whose total took longer than the budget
};

// The nearest-rank percentile: the smallest value that at least `percent` %
// of the values do not exceed (0 for no values). Reorders `values`.
float Percentile(std::span<float> values, double percent);
// Percentiles of each part and the frames over `budgetSeconds` (none when the
// budget is 0: no frame rate is targeted).
FrameSummary Summarize(std::span<const FrameTimes> frames, double budgetSeconds);

// Times the parts of every frame. Add it to the engine first, so its
// BeginFrame starts the clock before the input is read; the renderer marks
// the ends of the parts (Renderer::SetFrameStatistics).
class FrameStatistics : public EngineSystem {
 public:
  // `keepFrames`: keep every frame's times for Summarize (--stats); without
  // it only the last frame is known (the on-screen readout).
  explicit FrameStatistics(bool keepFrames);

  void BeginFrame() override;
  void EndUpdate();
  void EndDraw();
  // The frame is complete: its times become Last() (and are kept).
  void EndPresent();

  const FrameTimes& Last() const { return last_; }
  std::span<const FrameTimes> Frames() const { return frames_; }

 private:
  using Clock = std::chrono::steady_clock;
  float Since(Clock::time_point& mark);

  bool keepFrames_;
  Clock::time_point mark_;
  FrameTimes current_;
  FrameTimes last_;
  std::vector<FrameTimes> frames_;
};

}  // namespace hb
