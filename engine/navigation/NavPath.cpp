/*
 * Holds a path's corners: Clear empties them but keeps the capacity, and Length sums the segments,
 * giving 0 for fewer than two corners.
 */
#include "engine/navigation/NavPath.h"
#include "engine/navigation/NavigationSystem.h"

namespace hb {

NavPath::NavPath() { corners.reserve(NavigationSystem::kMaxPathCorners); }

void NavPath::Clear() {
  status = NavPathStatus::None;
  corners.clear();
}

float NavPath::Length() const {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace hb
