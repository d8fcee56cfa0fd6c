#pragma once

#include "engine/core/Math.h"

#include <cmath>

namespace hb {

// The bot reasons on the ground plane: a point (x, z), and yaw a facing
// (sin a, cos a) as the game's yaw does.
inline Vector2 GroundOf(const Vector3& v) { return {v.x, v.z}; }
inline Vector2 YawDirection(float degrees) {
  return {std::sin(degrees * Math::kDeg2Rad), std::cos(degrees * Math::kDeg2Rad)};
}

}  // namespace hb
