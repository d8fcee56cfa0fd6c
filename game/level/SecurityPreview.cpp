/*
 * Builds the vertex lists of the watcher previews: an arc is sampled into evenly spaced points,
 * and the guard and gun arcs are then closed through their centre while the camera's stays open.
 */
#include "game/level/SecurityPreview.h"

#include <cmath>

namespace hb {

std::vector<Vector3> ArcPoints(const Vector3& center, float radius, float from, float to, int count) {
  std::vector<Vector3> points;
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 puts the last point on `to`; a count of 1 would divide by zero, so it
    // takes `from`.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    const float heading = (from + (to - from) * t) * Math::kDeg2Rad;
    points.push_back(center + Vector3(radius * std::sin(heading), 0, radius * std::cos(heading)));
  }
  return points;
}

namespace {

std::vector<Vector3> ClosedFan(const Vector3& center, float radius, float from, float to) {
  std::vector<Vector3> points{center};
  for (const Vector3& p : ArcPoints(center, radius, from, to, 10)) points.push_back(p);
  points.push_back(center);
  return points;
}

}  // namespace

std::vector<Vector3> GuardTurningArc(const Vector3& point, const PatrolPointData& stop) {
  return ClosedFan(point, kTurningArcRadius, stop.angle1, stop.angle2);
}

std::vector<Vector3> MachineGunArc(const MachineGunSetData& gun) {
  const float half = gun.RotationArc() * 0.5f;
  return ClosedFan(gun.position, kMachineGunArcRadius, gun.StartingRotation() - half, gun.StartingRotation() + half);
}

std::vector<Vector3> CameraSweepArc(const SecurityCameraData& camera) {
  // The angles are offsets from the heading: heading 90 with angles -45 and 45 sweeps from 45 to
  // 135.
  return ArcPoints(camera.position, kCameraArcRadius, camera.heading + camera.angle1, camera.heading + camera.angle2,
                   10);
}

}  // namespace hb
