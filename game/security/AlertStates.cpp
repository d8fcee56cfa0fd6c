/*
 * Drives a guard from shooting at the hero back to patrol. FireState gives way to ChaseState when
 * this guard loses sight of him, ChaseState to InvestigateState when nobody sees him, and
 * InvestigateState ends by returning the guard to patrol; none of the three starts FireState
 * itself. Guards cooperate through SecurityManager, which holds the last seen position, the flag
 * that someone reached it and a common firing clock. Permanent chasing overrides the search and
 * the individual firing timers.
 */
#include "game/security/AlertStates.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/MissionPorts.h"
#include "game/player/Player.h"
#include "game/security/Guard.h"
#include "game/security/SecurityManager.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

// Asked again on each call, so a change of phase takes effect at a state's next Execute.
bool PermanentChasing() { return MissionPhase::Get().PermanentChasing(); }

}  // namespace

// ---- chase ----

void ChaseState::Enter() {
  owner.PlayAnim("Run");
  owner.SetAgentSpeed(owner.speedRunning);
  if (SecurityManager* manager = SecurityManager::Instance()) manager->UpdateLastSeenPosition();
}

void ChaseState::Execute() {
  const SecurityManager* manager = SecurityManager::Instance();
  if (PermanentChasing()) {
    // In permanent chasing the guard follows the hero's real position, seen or not, and never
    // drops to investigating.
    if (const Player* hero = Player::Instance()) owner.MoveTo(hero->Transf().Position());
  } else if (manager != nullptr && manager->IsPlayerInSight()) {
    owner.MoveTo(manager->LastSeenPosition());
  } else {
    owner.ChangeState(std::make_unique<InvestigateState>(owner));
  }
}

// ---- fire ----

void FireState::Enter() {
  owner.PlayAnim("Idle");
  owner.ClearPath();
  rot0 = owner.Yaw();
  // With attackSpeed 2 the first shot is due after 0.25 seconds and later ones 0.5 seconds apart.
  // attackSpeed must not be zero.
  timeTilNextRound = 0.5f / owner.attackSpeed;
}

void FireState::Execute() {
  if (!owner.IsPlayerInSight) {
    owner.ChangeState(std::make_unique<ChaseState>(owner));
    return;
  }
  if (const Player* hero = Player::Instance()) {
    const Vector3 from = owner.GetTransform().Position();
    const Vector3 to = hero->Transf().Position();
    // Converts atan2's angle, counted from +x, to a yaw counted from +z: a hero along +z gives 0,
    // along +x gives 90. The loops then pick the equal angle nearest rot0, so from -80 a target of
    // 260 becomes -100 and the guard turns 20 degrees, not 340.
    rot1 = 90 - std::atan2(to.z - from.z, to.x - from.x) * Math::kRad2Deg;
    while (rot1 > rot0 + 180) rot1 -= 360;
    while (rot1 < rot0 - 180) rot1 += 360;
  }
  if (PermanentChasing()) {
    // Every firing guard shares one clock, and none turns.
    SecurityManager* manager = SecurityManager::Instance();
    // The first guard to run after the clock expires takes the shot, and the reset makes the
    // others wait.
    if (manager != nullptr && manager->timeTilNextRound <= 0) {
      owner.FireOneBullet();
      manager->ResetTimeTilNextRound();
    }
    return;
  }
  if (timeTilNextRound <= 0 && std::abs(rot1 - rot0) <= owner.firingArc * 0.5f) {
    owner.FireOneBullet();
    // The timer restarts from a full period instead of adding to the overdue time, so a long wait
    // for the aim is not followed by a burst.
    timeTilNextRound = 1 / owner.attackSpeed;
    return;
  }
  timeTilNextRound -= Time::DeltaTime();
  const float step = owner.speedSteering * Time::DeltaTime();
  // The clamp stops the turn exactly on target: a step of 9 from 0 towards 5 ends at 5.
  rot0 = rot0 < rot1 ? std::min(rot0 + step, rot1) : std::max(rot0 - step, rot1);
  owner.SetYaw(rot0);
}

// ---- investigate ----

InvestigateState::InvestigateState(Guard& owner) : owner(owner), position(0) {
  // The position is copied once, so later sightings do not redirect this run; without a manager it
  // stays at the origin.
  if (const SecurityManager* manager = SecurityManager::Instance()) position = manager->LastSeenPosition();
}

void InvestigateState::Enter() {
  owner.PlayAnim("Run");
  owner.SetAgentSpeed(owner.speedRunning);
  owner.MoveTo(position);
  owner.IsInAlertState = true;
}

void InvestigateState::Execute() {
  SecurityManager* manager = SecurityManager::Instance();
  if (manager == nullptr) return;
  if (!manager->ReachedLastPosition) {
    // The guard that arrives also waits for its next Execute before looking around.
    if (owner.Arrived()) manager->ReachedLastPosition = true;
    return;
  }
  if (!watchingAround) {
    // Whoever arrived first, every investigating guard looks around now,
    // wherever it stands.
    watchingAround = true;
    owner.ClearPath();
    owner.PlayAnim("Idle");
    // A guard that stopped at yaw 30 sweeps between -30 and 90.
    sweep.rotY = owner.Yaw();
    sweep.angle1 = sweep.rotY - kLookAroundAngle;
    sweep.angle2 = sweep.rotY + kLookAroundAngle;
    sweep.turnsLeft = kLookAroundTurns;
    sweep.clockwise = Random::Value() < 0.5f;
    sweep.waitTime = 0;
  }
  // Step must count turnsLeft down itself, as nothing here does; while turns remain, a finished
  // sweep is followed by the pause.
  if (!sweep.Step(owner)) return;
  if (sweep.turnsLeft > 0) {
    sweep.waitTime = interval;
    return;
  }
  owner.ReturnToPatrol();
  owner.IsInAlertState = false;
}

}  // namespace hb
