#include "game/security/GuardSweep.h"

#include "engine/core/Time.h"
#include "game/security/Guard.h"

namespace hb {

bool GuardSweep::Step(Guard& owner) {
  if (waitTime > 0) {
    waitTime -= Time::DeltaTime();
    owner.SetYaw(rotY);
    return false;
  }
  const float step = owner.speedTurning * Time::DeltaTime();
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
  owner.SetYaw(rotY);
  if (ended) turnsLeft -= 1;
  return ended;
}

}  // namespace hb
