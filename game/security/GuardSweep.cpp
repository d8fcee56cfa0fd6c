/*
 * Swings a yaw back and forth between two angles with pauses between. Facing builds the starting
 * state, Step or Advance moves it one frame at a time, and a true result sends the caller to
 * WatchOver to pause or leave. Advance lowers the turn count itself, so WatchOver has to come
 * after it.
 */
#include "game/security/GuardSweep.h"

#include "engine/core/Time.h"
#include "game/security/Guard.h"

namespace hb {

GuardSweep GuardSweep::Facing(float yaw, float angle1, float angle2, bool clockwiseFirst, int turns) {
  float rotY = yaw;
  while (rotY > angle2) rotY -= 360;
  while (rotY < angle1) rotY += 360;
  bool clockwise;
  if (rotY < angle2) {
    clockwise = clockwiseFirst;
  } else if (angle1 + 360 - rotY > rotY - angle2) {
    // Facing outside the range, nearer its upper end: turn back down to it.
    clockwise = false;
  } else {
    // Nearer the lower end, a turn round: come up to it from below.
    clockwise = true;
    // With the range [0, 90] and yaw 300, the lower end is 60 away and the upper 210, so 300
    // becomes -60 and climbs to 0 without a jump.
    rotY -= 360;
  }
  GuardSweep sweep;
  sweep.rotY = rotY;
  sweep.angle1 = angle1;
  sweep.angle2 = angle2;
  sweep.clockwise = clockwise;
  sweep.turnsLeft = turns;
  return sweep;
}

bool GuardSweep::Advance(float turnSpeed, float dt) {
  if (waitTime > 0) {
    waitTime -= dt;
    return false;
  }
  const float step = turnSpeed * dt;
  bool ended = false;
  if (clockwise) {
    rotY += step;
    if (rotY > angle2) {
      rotY = angle2;
      clockwise = false;
      ended = true;
    }
  } else {
    rotY -= step;
    if (rotY < angle1) {
      rotY = angle1;
      clockwise = true;
      ended = true;
    }
  }
  if (ended) turnsLeft -= 1;
  return ended;
}

bool GuardSweep::WatchOver(float interval, bool lonePoint) {
  if (turnsLeft > 0 || lonePoint) {
    waitTime = interval;
    return false;
  }
  return true;
}

bool GuardSweep::Step(Guard& owner) {
  const bool ended = Advance(owner.speedTurning, Time::DeltaTime());
  owner.SetYaw(rotY);
  return ended;
}

}  // namespace hb
