#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/security/SecurityAgent.h"

#include <vector>

namespace hb {

class Animator;

// A fixed turret. While nothing is seen its top sweeps over rotationArc
// around the base's forward; while its view cone (an ArcFOV on the top) sees
// the hero it turns after him, unlimited by the arc, and fires a bullet
// straight along the top's forward every 1 / attackSpeed seconds, aimed or
// not. Yaws are degrees: 0 faces +z, 90 faces +x.
class MachineGun : public SecurityAgent {
 public:
  // Seconds the aiming laser stays on after each shot.
  static constexpr float kLaserTime = 0.2f;

  // ---- authored ----
  Ref<Animator> anim;                          // states "Idle" and "Fire"
  Ref<Entity> rotatingTopTransf;               // the turning top; its forward is the firing direction
  Ref<Entity> bulletStartTransf;               // the muzzle
  float startingRotation = 0;                  // world yaw of the base: the middle of the sweep (SetParams)
  float rotationArc = 90;                      // width of the sweep, degrees (SetParams)
  bool clockwiseFirst = true;                  // first sweep towards increasing yaw (SetParams)
  float rotationSpeed = 40;                    // degrees per second, sweeping
  float rotationSpeedAlert = 90;               // degrees per second, following the hero
  float attackSpeed = 4;                       // shots per second
  const Prefab* bullet = nullptr;              // the bullet template (its root carries a Projectile)
  std::vector<Ref<ParticleSystem>> firingPSs;  // muzzle effects while firing
  Ref<Entity> aimingLaserObj;                  // the tracer line shown with each shot

  // ---- state ----
  RoutineHandle firingCoroutine;  // the running firing routine, if any

  // Turns the gun's base to `startingRotation`, squares the top on it and
  // stores the three values.
  void SetParams(float newStartingRotation, float newRotationArc, bool newClockwiseFirst);

  // Hides the alert marker, stops following and firing, and sweeps.
  void Patrol() override;
  // Stops the sweep, follows the hero and starts firing.
  void FollowPlayer() override;

  void StartFiring();
  void StopFiring();
  // One bullet from the muzzle along the top's forward, on the enemy side.
  void Fire();

  Routine IPatrol();
  Routine IFollowPlayer();
  Routine IFire();
};

}  // namespace hb
