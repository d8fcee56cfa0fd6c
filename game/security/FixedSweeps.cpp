/*
 * Sets up and steps the swings of cameras and guns without touching any entity. From brings a yaw
 * into the sweep's own number range and chooses the first direction; Advance then moves it by
 * speed times dt and reverses at the ends.
 */
#include "game/security/FixedSweeps.h"

namespace hb {

float YawIntoRange(float yaw, float angle1, float angle2) {
  while (yaw > angle2) yaw -= 360;
  while (yaw < angle1) yaw += 360;
  return yaw;
}

CameraSweep CameraSweep::From(float headYaw, float angle1, float angle2, bool clockwiseFirst) {
  CameraSweep sweep;
  sweep.angle1 = angle1;
  sweep.angle2 = angle2;
  sweep.yaw = YawIntoRange(headYaw, angle1, angle2);
  sweep.increasing = clockwiseFirst;
  if (sweep.yaw >= angle2) {
    // Facing outside the range: take the nearer end.
    if ((angle1 + 360 - sweep.yaw) > (sweep.yaw - angle2)) {
      sweep.increasing = false;
    } else {
      // A whole turn less puts the yaw below angle1, so it rises into the range: for 10 to 50 and
      // a head at 300, the way is 70 up against 250 down, and the sweep starts at -60.
      sweep.yaw -= 360;
      sweep.increasing = true;
    }
  }
  return sweep;
}

void CameraSweep::Advance(float speed, float dt) {
  const float step = speed * dt;
  if (increasing) {
    yaw += step;
    if (yaw > angle2) increasing = false;
  } else {
    yaw -= step;
    if (yaw < angle1) increasing = true;
  }
}

GunSweep GunSweep::From(float localYaw, float arc, bool clockwiseFirst) {
  GunSweep sweep;
  sweep.halfArc = arc * 0.5f;
  float y = localYaw;
  while (y > sweep.halfArc) y -= 360;
  while (y < -sweep.halfArc) y += 360;
  sweep.localYaw = y;
  // For an arc of 90, a top left at 200 starts increasing and the next Advance clamps it to 45,
  // while one at 100 sweeps down.
  sweep.increasing = y < sweep.halfArc ? clockwiseFirst : y > 180;
  return sweep;
}

void GunSweep::Advance(float speed, float dt) {
  const float step = speed * dt;
  if (increasing) {
    localYaw += step;
    if (localYaw > halfArc) {
      localYaw = halfArc;
      increasing = false;
    }
  } else {
    localYaw -= step;
    if (localYaw < -halfArc) {
      localYaw = -halfArc;
      increasing = true;
    }
  }
}

}  // namespace hb
