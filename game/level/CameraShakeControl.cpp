/*
 * Shake adds amplitude and time, which LateUpdate uses up while moving the rig towards a target
 * that flips up and down.
 */
#include "game/level/CameraShakeControl.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace hb {

void CameraShakeControl::Awake() {
  instance.Reset(this);
  beginPos = GetTransform().LocalPosition();
}

void CameraShakeControl::Shake(float scale) {
  // Time left below zero by the last frame would shorten the new shake.
  if (time < 0) time = 0;
  const float force = forceUnit * scale;
  speed += force;
  richter = std::min(MaxRicher, richter + force);
  // From rest with the defaults, Shake(1) gives 0.5 seconds at amplitude 0.05.
  time = std::max(0.1f, time + timeShake * scale);
}

void CameraShakeControl::LateUpdate() {
  Transform& transf = GetTransform();
  const Vector3 target = beginPos + targetTo;
  if (time > 0) {
    time -= Time::DeltaTime();
    // The target flips only once the rig is within 0.02 of it.
    if (glm::length(transf.LocalPosition() - target) < 0.02f) targetTo.y = targetTo.y > 0 ? -richter : richter;
  } else {
    targetTo = Vector3(0);
  }
  if (richter != 0) richter += (0 - richter) * 0.1f;

  const Vector3 goal = beginPos + targetTo;
  const Vector3 toGoal = goal - transf.LocalPosition();
  if (stop || glm::dot(toGoal, toGoal) < 1e-10f) return;
  transf.SetLocalPosition(transf.LocalPosition() + toGoal * Math::Clamp01(speedCam));
}

}  // namespace hb
