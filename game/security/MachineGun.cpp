/*
 * Drives a turret with two modes, each run by a routine: IPatrol sweeps the top, while
 * IFollowPlayer turns it after the hero with IFire shooting alongside. IsPlayerInSight decides the
 * change, and both Patrol and FollowPlayer stop the running routines before starting their own, so
 * that sweep and chase do not steer the top together. Shots read the top's present yaw, which ties
 * the aim to the follow routine without a call between them.
 */
#include "game/security/MachineGun.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "game/core/Layers.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/security/FixedSweeps.h"
#include "game/security/SecurityManager.h"
#include "game/ui/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hb {

void MachineGun::SetParams(float newStartingRotation, float newRotationArc, bool newClockwiseFirst) {
  GetTransform().SetEulerAngles({0, newStartingRotation, 0});
  if (rotatingTopTransf) rotatingTopTransf->GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
  startingRotation = newStartingRotation;
  rotationArc = newRotationArc;
  clockwiseFirst = newClockwiseFirst;
}

void MachineGun::Patrol() {
  SecurityAgent::Patrol();
  StopAllRoutines();
  StopFiring();
  StartRoutine(IPatrol());
}

void MachineGun::FollowPlayer() {
  // Ends an earlier IFire too, which matters because StartFiring overwrites firingCoroutine
  // without stopping the routine it named.
  StopAllRoutines();
  StartRoutine(IFollowPlayer());
  StartFiring();
}

void MachineGun::StartFiring() {
  SoundManager::ToggleMachineGunSound(true);
  firingCoroutine = StartRoutine(IFire());
  if (anim) anim->Play("Fire");
  for (const Ref<ParticleSystem>& system : firingPSs)
    if (system) system->Play();
}

void MachineGun::StopFiring() {
  SoundManager::ToggleMachineGunSound(false);
  if (aimingLaserObj) aimingLaserObj->SetActive(false);
  if (firingCoroutine) StopRoutine(firingCoroutine);
  firingCoroutine = {};
  if (anim) anim->Play("Idle");
  for (const Ref<ParticleSystem>& system : firingPSs)
    if (system) system->Stop();
}

void MachineGun::Fire() {
  SecurityManager* manager = SecurityManager::Instance();
  if (manager == nullptr || !rotatingTopTransf || !bulletStartTransf) return;
  auto* projectile = manager->SecurityPool().GetObj<Projectile>(bullet, manager->ProjectileParentTransf());
  if (projectile == nullptr) return;
  const float yaw = Math::Repeat360(rotatingTopTransf->GetTransform().EulerAngles().y);
  const Vector3 muzzle = bulletStartTransf->GetTransform().Position();
  // Turns a yaw (0 at +z, 90 at +x) into an angle counted from +x towards +z: yaw 90 gives 0 and
  // yaw 0 gives 90 degrees, passed in radians.
  projectile->Fire(muzzle, (90 - yaw) * Math::kDeg2Rad, true);

  // The tracer runs from the muzzle to the first wall or to the hero in its way.
  if (!aimingLaserObj) return;
  if (auto* line = aimingLaserObj->GetComponent<LineRenderer>()) {
    RaycastHit hit;
    const Vector3 forward = Math::DirectionOfYaw(yaw);
    const LayerMask stops = MaskOf({Layers::Obstacle, Layers::Player});
    const float reach =
        Physics::Raycast(muzzle, forward, hit, projectile->maxDistance, stops) ? hit.distance : projectile->maxDistance;
    line->useWorldSpace = false;
    line->positions.assign({Vector3(0), Vector3(0, 0, reach)});
  }
  aimingLaserObj->SetActive(true);
}

Routine MachineGun::IPatrol() {
  if (!rotatingTopTransf) co_return;
  Transform& top = rotatingTopTransf->GetTransform();
  GunSweep sweep = GunSweep::From(top.LocalEulerAngles().y, rotationArc, clockwiseFirst);
  while (true) {
    co_await NextFrame();
    // There is no co_return here: FollowPlayer stops this routine, so the loop ends at its next
    // co_await.
    if (IsPlayerInSight) FollowPlayer();  // this frame's step still applies
    sweep.Advance(rotationSpeed, Time::DeltaTime());
    top.SetLocalEulerAngles({0, sweep.localYaw, 0});
  }
}

Routine MachineGun::IFollowPlayer() {
  if (!rotatingTopTransf) co_return;
  Transform& top = rotatingTopTransf->GetTransform();
  float y = top.EulerAngles().y;
  while (true) {
    const Player* hero = Player::Instance();
    // A missing hero alone does not end the chase; the top holds its yaw until the sight flag
    // drops.
    if ((hero != nullptr && hero->IsDead) || !IsPlayerInSight) {
      Patrol();
      co_return;
    }
    co_await NextFrame();
    if ((hero = Player::Instance()) != nullptr) {
      const Vector3 target3 = hero->Transf().Position();
      const Vector3 from = top.Position();
      // Wrapping the target to within half a turn of y makes the top take the short way: from 350
      // towards 10 the target becomes 370, a turn of 20 upwards.
      float target = 90 - std::atan2(target3.z - from.z, target3.x - from.x) * Math::kRad2Deg;
      while (target - y > 180) target -= 360;
      while (target - y < -180) target += 360;
      const float step = rotationSpeedAlert * Time::DeltaTime();
      y += Math::Clamp(target - y, -step, step);
      top.SetEulerAngles({0, y, 0});
    }
  }
}

Routine MachineGun::IFire() {
  // A gun that cannot fire (no attack speed) waits for ever.
  const float period = attackSpeed > 0 ? 1 / attackSpeed : std::numeric_limits<float>::infinity();
  // At 4 shots a second the period is 0.25 s, so the first bullet leaves after 0.2 + 0.05 s. Later
  // periods are split the same way to switch the laser off between shots.
  co_await Seconds(kLaserTime);
  co_await Seconds(period - kLaserTime);
  while (true) {
    Fire();
    co_await Seconds(kLaserTime);
    if (aimingLaserObj) aimingLaserObj->SetActive(false);
    co_await Seconds(period - kLaserTime);
  }
}

}  // namespace hb
