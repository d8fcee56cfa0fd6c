/*
 * Times a frame as consecutive laps of a steady clock: the frame's start sets a mark, and each end
 * call measures from it and moves it on. The calls must therefore come in the order update, draw,
 * present, and the last one publishes the frame. A summary later reduces the kept frames to
 * percentiles for each part.
 */
#include "engine/core/FrameStatistics.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

// Ten minutes at 60 frames per second are kept without growing the list;
// longer runs grow it by doubling, never once a frame.
constexpr size_t kReservedFrames = 36000;

Percentiles PercentilesOf(std::vector<float>& values) {
  return {Percentile(values, 50), Percentile(values, 95), Percentile(values, 99)};
}

}  // namespace

float Percentile(std::span<float> values, double percent) {
  if (values.empty()) return 0;
  // For 10 values, 50 % gives rank 5 (index 4) and 95 % gives 9.5, rounded up to rank 10 (index
  // 9). At 0 % the rank is raised to 1 so the index cannot wrap below zero.
  const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
  const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
  // Puts just this one value where a full sort would, without the cost of sorting.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
}

FrameSummary Summarize(std::span<const FrameTimes> frames, double budgetSeconds) {
  FrameSummary summary;
  summary.frames = frames.size();
  // One buffer serves all four parts: each refills it completely, so the reordering done by the
  // percentiles before it does no harm.
  std::vector<float> values(frames.size());
  const auto part = [&](float (*of)(const FrameTimes&)) {
    std::transform(frames.begin(), frames.end(), values.begin(), of);
    return PercentilesOf(values);
  };
  summary.total = part([](const FrameTimes& f) { return f.Total(); });
  summary.update = part([](const FrameTimes& f) { return f.update; });
  summary.draw = part([](const FrameTimes& f) { return f.draw; });
  summary.present = part([](const FrameTimes& f) { return f.present; });
  if (budgetSeconds > 0)
    summary.overBudget = static_cast<size_t>(
        std::count_if(frames.begin(), frames.end(), [&](const FrameTimes& f) { return f.Total() > budgetSeconds; }));
  return summary;
}

FrameStatistics::FrameStatistics(bool keepFrames) : keepFrames_(keepFrames) {
  if (keepFrames_) frames_.reserve(kReservedFrames);
}

float FrameStatistics::Since(Clock::time_point& mark) {
  const Clock::time_point now = Clock::now();
  const float seconds = std::chrono::duration<float>(now - mark).count();
  // Moving the mark to the same reading leaves no gap or overlap between neighbouring parts.
  mark = now;
  return seconds;
}

void FrameStatistics::BeginFrame() {
  mark_ = Clock::now();
  current_ = FrameTimes();
}

void FrameStatistics::EndUpdate() { current_.update = Since(mark_); }

void FrameStatistics::EndDraw() { current_.draw = Since(mark_); }

void FrameStatistics::EndPresent() {
  current_.present = Since(mark_);
  last_ = current_;
  if (keepFrames_) frames_.push_back(current_);
}

}  // namespace hb
