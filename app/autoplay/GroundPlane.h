#pragma once

#include "engine/core/Math.h"

namespace hb {

// The bot reasons on the ground plane: a point (x, z), and the game's yaws
// (yaw a faces (sin a, cos a)).
inline Vector2 GroundOf(const Vector3& v) { return {v.x, v.z}; }
inline Vector2 YawDirection(float degrees) { return GroundOf(Math::DirectionOfYaw(degrees)); }
// The yaw a ground direction faces, degrees in [0, 360).
inline float YawOfGround(const Vector2& direction) { return Math::YawOf({direction.x, 0, direction.y}); }

}  // namespace hb
