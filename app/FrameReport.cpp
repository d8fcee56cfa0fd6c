/*
 * Formats a run's frame times as a text table: Summarize reduces them to percentiles and a count
 * of frames over budget, and the rest is layout. Times stay in seconds until they are printed as
 * milliseconds.
 */
#include "app/FrameReport.h"

#include <fmt/format.h>

#include <iterator>

namespace hb {
namespace {

// The column widths must match the header line's.
void AddRow(std::string& out, const char* part, const Percentiles& p) {
  fmt::format_to(std::back_inserter(out), "  {:<8} {:>8.2f} {:>8.2f} {:>8.2f}\n", part, p.median * 1000, p.p95 * 1000,
                 p.p99 * 1000);
}

}  // namespace

std::string FrameReport(std::span<const FrameTimes> frames, int targetFrameRate,
                        std::optional<int64_t> peakMemoryBytes) {
  // 60 fps gives 0.01667 s, printed as 16.67 ms; a rate of 0 or below gives 0, which selects the
  // no-budget line.
  const double budget = targetFrameRate > 0 ? 1.0 / targetFrameRate : 0;
  const FrameSummary summary = Summarize(frames, budget);
  std::string out = fmt::format("Frame statistics: {} frames\n  {:<8} {:>8} {:>8} {:>8}\n", summary.frames, "ms",
                                "median", "95th", "99th");
  AddRow(out, "frame", summary.total);
  AddRow(out, "update", summary.update);
  AddRow(out, "draw", summary.draw);
  AddRow(out, "present", summary.present);
  if (budget > 0) {
    // A run without frames shows 0 % instead of dividing by zero; 3 of 200 gives 1.5 %.
    const double share = summary.frames > 0 ? 100.0 * static_cast<double>(summary.overBudget) / summary.frames : 0;
    fmt::format_to(std::back_inserter(out), "  over the {:.2f} ms budget ({} fps): {} frames, {:.1f} %\n",
                   budget * 1000, targetFrameRate, summary.overBudget, share);
  } else {
    out += "  no frame budget: the frame rate is not held\n";
  }
  if (peakMemoryBytes) {
    fmt::format_to(std::back_inserter(out), "  peak memory (VmHWM): {:.1f} MiB\n",
                   static_cast<double>(*peakMemoryBytes) / (1024.0 * 1024.0));
  } else {
    out += "  peak memory: not reported by this system\n";
  }
  return out;
}

}  // namespace hb
