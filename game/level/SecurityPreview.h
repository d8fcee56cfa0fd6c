#pragma once

#include "engine/core/Math.h"
#include "game/level/StageTemplate.h"

#include <vector>

// The preview lines of a template's watchers, as the authoring views draw them:
// a guard's turning arc at a stop point, a machine gun's sweep arc and a
// security camera's sweep. Headings are yaws: a point at heading h and distance
// R from c is c + (R sin h, 0, R cos h).

namespace hb {

// GuardSet.turningArcRadius, MachineGunSet.arcRadius, SecurityCameraSet.radius.
inline constexpr float kTurningArcRadius = 6.0f;
inline constexpr float kMachineGunArcRadius = 6.0f;
inline constexpr float kCameraArcRadius = 3.27f;

// `count` points at `radius` around `center` for headings from `from` to `to` in equal steps.
std::vector<Vector3> ArcPoints(const Vector3& center, float radius, float from, float to, int count);

// 12 vertices: the point, 10 at radius 6 for headings angle1 + (angle2 - angle1) * i / 9, the point again.
std::vector<Vector3> GuardTurningArc(const Vector3& point, const PatrolPointData& stop);
// 12 vertices: the gun, 10 at radius 6 from StartingRotation - RotationArc / 2 to
// StartingRotation + RotationArc / 2, the gun again.
std::vector<Vector3> MachineGunArc(const MachineGunSetData& gun);
// 10 points at radius 3.27 from heading + angle1 to heading + angle2 (an open arc).
std::vector<Vector3> CameraSweepArc(const SecurityCameraData& camera);

}  // namespace hb
