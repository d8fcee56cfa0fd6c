/*
 * Turns a camera's head by one of two routines: IPatrol sweeps it and IFollowPlayer tracks the
 * hero, each handing over to the other when IsPlayerInSight changes. The handover goes through
 * FollowPlayer or Patrol, which stop the running routines first, so the routine that calls them
 * returns straight after. Both read the head's angles once at their start and then change only the
 * yaw, which keeps pitch and roll steady.
 */
#include "game/security/SecurityCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/level/StageTemplate.h"
#include "game/player/Player.h"
#include "game/security/FixedSweeps.h"

#include <algorithm>
#include <cmath>

namespace hb {

void SecurityCamera::SetParams(float newAngle1, float newAngle2, bool newClockwiseFirst, float newRotationSpeed,
                               float newRotationSpeedAlert) {
  GetTransform().SetEulerAngles({0, (newAngle1 + newAngle2) * 0.5f, 0});
  if (rotatingTransf) {
    Transform& head = rotatingTransf->GetTransform();
    const Vector3 local = head.LocalEulerAngles();
    head.SetLocalEulerAngles({local.x, 0, local.z});
  }
  angle1 = newAngle1;
  angle2 = newAngle2;
  clockwiseFirst = newClockwiseFirst;
  rotationSpeed = newRotationSpeed;
  rotationSpeedAlert = newRotationSpeedAlert;
}

void SecurityCamera::SetParams(const SecurityCameraData& cameraTemplate) {
  // The template's angles are relative to its heading: -45 to 45 at heading 90 becomes 45 to 135
  // in world yaw.
  SetParams(cameraTemplate.angle1 + cameraTemplate.heading, cameraTemplate.angle2 + cameraTemplate.heading,
            cameraTemplate.clockwiseFirst, cameraTemplate.rotationSpeed, cameraTemplate.rotationSpeedAlert);
}

void SecurityCamera::Patrol() {
  SecurityAgent::Patrol();
  StopAllRoutines();
  StartRoutine(IPatrol());
}

void SecurityCamera::FollowPlayer() {
  StopAllRoutines();
  StartRoutine(IFollowPlayer());
}

float SecurityCamera::IntoRange(float yaw) const { return YawIntoRange(yaw, angle1, angle2); }

// Needs rotatingTransf to be set; both routines return early without it.
void SecurityCamera::SetHeadYaw(const Vector3& eulers, float yaw) {
  rotatingTransf->GetTransform().SetEulerAngles({eulers.x, yaw, eulers.z});
}

Routine SecurityCamera::IPatrol() {
  if (!rotatingTransf) co_return;
  const Vector3 eulers = rotatingTransf->GetTransform().EulerAngles();
  CameraSweep sweep = CameraSweep::From(eulers.y, angle1, angle2, clockwiseFirst);
  // Tested before the first await, so a camera that already sees the hero does not sweep for a
  // frame first.
  if (IsPlayerInSight) {
    FollowPlayer();
    co_return;
  }
  while (true) {
    co_await NextFrame();
    sweep.Advance(rotationSpeed, Time::DeltaTime());
    SetHeadYaw(eulers, sweep.yaw);
    if (IsPlayerInSight) {
      FollowPlayer();
      co_return;
    }
  }
}

Routine SecurityCamera::IFollowPlayer() {
  if (!rotatingTransf) co_return;
  Transform& head = rotatingTransf->GetTransform();
  const Vector3 eulers = head.EulerAngles();
  const float centre = (angle1 + angle2) * 0.5f;
  float y = IntoRange(eulers.y);
  if (y > angle2) {
    // Facing outside the range: back in through the nearer end first, at the
    // sweep speed, without looking at the sight flag on the way.
    if ((y - angle2) > (angle1 + 360 - y)) {
      // With the range [-45, 45] and yaw 300, the lower end is 15 away and the upper 255, so y
      // becomes -60 and rises to -45.
      y -= 360;
      while (y < angle1) {
        co_await NextFrame();
        y += rotationSpeed * Time::DeltaTime();
        SetHeadYaw(eulers, y);
      }
    } else {
      while (y > angle2) {
        co_await NextFrame();
        y -= rotationSpeed * Time::DeltaTime();
        SetHeadYaw(eulers, y);
      }
    }
  }
  while (true) {
    if (!IsPlayerInSight) {
      Patrol();
      co_return;
    }
    co_await NextFrame();
    if (const Player* hero = Player::Instance()) {
      const Vector3 target3 = hero->Transf().Position();
      const Vector3 from = head.Position();
      // Wrapping about the centre rather than y sends the head to the end nearer a hero outside
      // the range: for [-45, 45] a target of 200 becomes -160, so the head stops at -45.
      float target = 90 - std::atan2(target3.z - from.z, target3.x - from.x) * Math::kRad2Deg;
      while (target > centre + 180) target -= 360;
      while (target < centre - 180) target += 360;
      const float step = rotationSpeedAlert * Time::DeltaTime();
      // The head stops at whichever comes first: this frame's step, the hero's direction or the
      // end of the range.
      y = y < target ? std::min({y + step, target, angle2}) : std::max({y - step, target, angle1});
      SetHeadYaw(eulers, y);
    }
  }
}

}  // namespace hb
