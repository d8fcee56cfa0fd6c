#pragma once

#include "engine/core/FrameStatistics.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace hb {

// The --stats report of a run: frame-time percentiles of the whole frame and
// of its update, draw and present parts (milliseconds), the share of frames
// over the frame budget of `targetFrameRate` (0: no budget), and the peak
// memory (absent: not reported by the system).
std::string FrameReport(std::span<const FrameTimes> frames, int targetFrameRate,
                        std::optional<int64_t> peakMemoryBytes);

}  // namespace hb
