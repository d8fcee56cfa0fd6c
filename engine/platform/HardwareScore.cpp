/*
 * Rates the machine with points for its processor and for its kind of renderer. The processor's
 * points come from timing a fixed workload, which is slow, so the seconds are kept in a JSON file
 * with the processor's name and reused while that name matches. The file holds the time rather
 * than the points, so a changed scale applies without timing again. Renderer points are worked out
 * from the name on each call and are not cached.
 */
#include "engine/platform/HardwareScore.h"

#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace hb {
namespace {

// Larger than any sound measure on a slow machine; a cache beyond it is damaged.
constexpr double kLongestWorkloadSeconds = 60;
constexpr int kWorkloadRuns = 3;
constexpr int kWorkloadSteps = 1 << 23;

// A frame's kind of work in miniature: integer hashing (lookups, random
// numbers) and chained 4 x 4 matrix products (transforms). Unsigned integers
// only, so no sanitizer check slows it down.
uint32_t RunWorkload(uint32_t seed) {
  // The shifts below would keep a zero state at zero for good, so the lowest bit is set.
  uint32_t x = seed | 1u;
  std::array<float, 16> m{};
  std::array<float, 16> r{};
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.001f * static_cast<float>(i);
  for (int step = 0; step < kWorkloadSteps; ++step) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // One step in 16 multiplies matrices, which makes 524288 products in the 2^23 steps.
    if ((step & 15) == 0) {
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
          float sum = 0;
          for (int k = 0; k < 4; ++k) sum += m[row * 4 + k] * m[k * 4 + col];
          // Halving keeps the repeated squaring from growing: a diagonal entry near 1 becomes
          // about 0.5, then 0.125. The hash adds at most 0.000255.
          r[row * 4 + col] = sum * 0.5f + static_cast<float>(x & 0xffu) * 1e-6f;
        }
      m = r;
    }
  }
  // Both results feed the return value, so the optimizer cannot drop either half of the work.
  return x ^ static_cast<uint32_t>(m[5] * 1000.0f);
}

std::string Lowercase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The cached workload time, or nullopt with the reason in `problem`.
std::optional<double> ReadCache(const HardwareScoreCache& cache, std::string& problem) {
  std::ifstream in(cache.file);
  if (!in) {
    problem = "absent";
    return std::nullopt;
  }
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    problem = "expected a JSON object {\"processor\": NAME, \"workloadSeconds\": S}";
    return std::nullopt;
  }
  const auto processor = doc.find("processor");
  if (processor == doc.end() || !processor->is_string()) {
    problem = "field 'processor': expected the processor's name as a text";
    return std::nullopt;
  }
  const auto seconds = doc.find("workloadSeconds");
  if (seconds == doc.end() || !seconds->is_number() || seconds->get<double>() <= 0 ||
      seconds->get<double>() > kLongestWorkloadSeconds) {
    problem = fmt::format("field 'workloadSeconds': expected a number of seconds above 0 and at most {}",
                          kLongestWorkloadSeconds);
    return std::nullopt;
  }
  if (processor->get<std::string>() != cache.processor) {
    problem = fmt::format("measured on another processor ('{}')", processor->get<std::string>());
    return std::nullopt;
  }
  return seconds->get<double>();
}

void WriteCache(const HardwareScoreCache& cache, double seconds) {
  const nlohmann::json doc = {{"processor", cache.processor}, {"workloadSeconds", seconds}};
  const std::string text = doc.dump() + "\n";
  // A failed write costs only a new measurement next time; the score just taken still counts.
  try {
    WriteFileAtomically(cache.file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  } catch (const std::system_error& failure) {
    Log::Warning("Hardware score not kept in {}: {}", cache.file.string(), failure.what());
  }
}

}  // namespace

RendererKind ClassifyRenderer(std::string_view rendererName) {
  if (rendererName.empty()) return RendererKind::None;
  const std::string name = Lowercase(rendererName);
  // Matched anywhere in the lowercased name, so "LLVMpipe (256 bits)" counts as software.
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "basic render"})
    if (name.find(software) != std::string::npos) return RendererKind::Software;
  return RendererKind::Hardware;
}

float RendererPoints(RendererKind kind) {
  switch (kind) {
    case RendererKind::None: return 0;
    case RendererKind::Software: return 5;
    case RendererKind::Hardware: return 30;
  }
  return 0;
}

double TimeProcessorWorkload() {
  using Clock = std::chrono::steady_clock;
  // The fastest run is kept, as other load on the machine can only add time. Starting from the
  // longest time ReadCache accepts keeps the result within its range.
  double best = kLongestWorkloadSeconds;
  volatile uint32_t sink = 0;
  for (int run = 0; run < kWorkloadRuns; ++run) {
    const Clock::time_point start = Clock::now();
    sink = sink + RunWorkload(static_cast<uint32_t>(run) + 7u);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  // A clock too coarse to see the run would give 0, which ReadCache rejects and ProcessorPoints
  // rates as 0 points.
  return std::max(best, 1e-6);
}

float ProcessorPoints(double workloadSeconds) {
  if (workloadSeconds <= 0) return 0;
  // A machine at the reference time gets 35 points, one twice as fast reaches the cap of 70 and
  // one half as fast gets 17.5.
  return static_cast<float>(std::clamp(35.0 * kReferenceWorkloadSeconds / workloadSeconds, 0.0, 70.0));
}

std::string ProcessorName() {
  // Where the file cannot be opened, the loop body does not run and the name is "unknown".
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) break;
    const size_t start = line.find_first_not_of(" \t", colon + 1);
    if (start != std::string::npos) return line.substr(start);
  }
  return "unknown";
}

HardwareScore LoadOrMeasureHardwareScore(const HardwareScoreCache& cache, std::string_view rendererName) {
  std::string problem;
  std::optional<double> seconds = ReadCache(cache, problem);
  const float rendererPoints = RendererPoints(ClassifyRenderer(rendererName));
  // Without leave to measure, the file stays untouched and the processor gets 0 points, marked as
  // unrated.
  if (!seconds && !cache.measure) {
    if (problem != "absent") Log::Warning("Hardware score cache {}: {}; left as it is", cache.file.string(), problem);
    return {0, rendererPoints, false};
  }
  if (!seconds) {
    // An absent file is normal on a first run and gets no warning.
    if (problem != "absent") Log::Warning("Hardware score cache {}: {}; measuring again", cache.file.string(), problem);
    seconds = cache.timeWorkload();
    WriteCache(cache, *seconds);
  }
  return {ProcessorPoints(*seconds), rendererPoints};
}

}  // namespace hb
