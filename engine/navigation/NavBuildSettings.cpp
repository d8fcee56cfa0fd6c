/*
 * Range-checks the build settings one field at a time: a passing check yields an empty string, a
 * failing one a message with the field's name and value, and the first message in checking order
 * is returned.
 */
#include "engine/navigation/NavBuildSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace hb {
namespace {

// Zero is refused because the builder divides by cellSize and cellHeight; infinity would pass the
// comparison alone.
std::string Positive(const char* field, float value) {
  if (std::isfinite(value) && value > 0) return {};
  return fmt::format("NavBuildSettings.{} must be a finite number above 0 (got {})", field, value);
}

std::string NonNegative(const char* field, float value) {
  if (std::isfinite(value) && value >= 0) return {};
  return fmt::format("NavBuildSettings.{} must be a finite number of at least 0 (got {})", field, value);
}

}  // namespace

std::string ValidateNavBuildSettings(const NavBuildSettings& s) {
  // The whole list is built before the loop starts, so its order only picks the message: cellSize
  // 0 with agentRadius -1 reports cellSize.
  for (const std::string& error : {
           Positive("cellSize", s.cellSize),
           Positive("cellHeight", s.cellHeight),
           NonNegative("agentRadius", s.agentRadius),
           Positive("agentHeight", s.agentHeight),
           NonNegative("agentMaxClimb", s.agentMaxClimb),
           NonNegative("regionMinArea", s.regionMinArea),
           NonNegative("regionMergeArea", s.regionMergeArea),
           NonNegative("edgeMaxLength", s.edgeMaxLength),
           NonNegative("edgeMaxError", s.edgeMaxError),
           NonNegative("detailSampleDistance", s.detailSampleDistance),
           NonNegative("detailSampleMaxError", s.detailSampleMaxError),
       })
    if (!error.empty()) return error;
  // Negating the range also refuses NaN, which fails both comparisons; 0 and 90 themselves pass.
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90))
    return fmt::format("NavBuildSettings.agentMaxSlope must be between 0 and 90 degrees (got {})", s.agentMaxSlope);
  return {};
}

}  // namespace hb
