/*
 * Runs a guard from the start of a stage to its return to the pool: route, state changes, shots
 * and death. StartStage resets the guard and picks the first state from the patrol points. Each
 * frame Update first lets ApplyTransitions swap the state, then executes the current one, and at
 * intervals refreshes sameRoomWithPlayer, which gates the switches to firing, chasing and
 * investigating. Die ends the per-frame work and leaves only the routine that gives the body back.
 */
#include "game/security/Guard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/core/MissionPorts.h"
#include "game/level/CameraShakeControl.h"
#include "game/level/StageTemplate.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/security/AlertStates.h"
#include "game/security/PatrolStates.h"
#include "game/security/SecurityManager.h"
#include "game/ui/SoundManager.h"

#include <cmath>

namespace hb {

// ---- pooling and the stage start ----

void Guard::Active() { Status = PoolObjectStatus::Active; }

void Guard::Inactive() {
  StopAllRoutines();
  SecurityAgent::Inactive();
}

void Guard::StartStage() {
  Setup();
  ShowShadow(true);
  BushObject = nullptr;
  isDead = false;
  initiated = true;
  IsPlayerInSight = false;
  IsInAlertState = false;
  HideAlertObj();
  if (fovObj) fovObj->SetActive(true);
  // Comes last, so the first state is entered with the flags reset and not with those of an
  // earlier stage.
  InitState();
}

void Guard::InitState() {
  const int count = PointCount();
  if (count == 0) {
    ChangeState(std::make_unique<StasisState>(*this));
    return;
  }
  // A lone point is the start whether marked or not; with several, the first marked spawn point
  // wins, and without a mark it is point 0.
  int start = 0;
  if (count >= 2) {
    for (int i = 0; i < count; ++i) {
      if (const PatrolPoint* point = PointAt(i); point != nullptr && point->isSpawnPoint) {
        start = i;
        break;
      }
    }
  }
  const PatrolPoint* point = PointAt(start);
  if (point != nullptr) WarpTo(point->GetTransform().Position());
  // A patrol heads for the point after the start and wraps round: with three points and a start at
  // 2, the next is (2 + 1) % 3 = 0.
  if (point != nullptr && point->isStopPoint)
    ChangeState(std::make_unique<WatchState>(*this, start));
  else if (count == 1)
    ChangeState(std::make_unique<StasisState>(*this));
  else
    ChangeState(std::make_unique<PatrolState>(*this, (start + 1) % count));
}

void Guard::WarpTo(const Vector3& point) {
  const Vector3 ground(point.x, 0, point.z);
  if (nma && nma->Warp(ground)) return;
  // Off the mesh (or no mesh yet): stand there all the same.
  GetTransform().SetPosition(ground);
}

void Guard::SetParams(const GuardSetData& set) { GetTransform().SetEulerAngles({0, set.guardYaw, 0}); }

// ---- states ----

void Guard::ChangeState(std::unique_ptr<IState> newState) {
  if (currentState) {
    currentState->Exit();
    // The old state may be the one running this call; it lives until the
    // frame's Execute has returned.
    retiredStates.push_back(std::move(currentState));
  }
  // Set before Enter, so that InState and PlayStateAnim already answer for the new state if Enter
  // calls them.
  currentState = std::move(newState);
  stateName = currentState ? currentState->Name() : "";
  if (currentState) currentState->Enter();
}

PatrolPoint* Guard::PointAt(int index) const {
  if (index < 0 || index >= PointCount()) return nullptr;
  return points[static_cast<size_t>(index)].Get();
}

void Guard::ReturnToPatrol() {
  if (points.empty())
    ChangeState(std::make_unique<StasisState>(*this));
  else
    ChangeState(std::make_unique<PatrolState>(*this, 0));
}

// ---- every frame ----

void Guard::Update() {
  if (!initiated || isDead) return;
  const Player* hero = Player::Instance();
  if (hero != nullptr && hero->IsDead) {
    if (currentState) currentState->Execute();
    // Needed here as well, because Execute may have changed the state before this early return.
    retiredStates.clear();
    return;
  }
  const SecurityManager* manager = SecurityManager::Instance();
  // Runs before Execute, so a new state acts in the same frame. The reachability it relies on
  // comes from an earlier frame's check.
  ApplyTransitions(manager != nullptr && manager->IsPlayerInSight());
  if (currentState) currentState->Execute();
  retiredStates.clear();

  if (hero != nullptr && MissionPhase::Get().GetMovementProtocol() == MovementProtocol::InStage) {
    elapsedTime += Time::DeltaTime();
    if (elapsedTime > kPathCheckInterval) {
      CheckPathToHero(*hero);
      elapsedTime = 0;
    }
  }
  if (alertObj) alertObj->SetActive(manager != nullptr && (manager->IsInAlertState() || manager->PermanentChasing));
}

// The first matching case wins. A guard that sees the hero without a path to him stops at the
// first case and changes nothing, even if others see him too. Otherwise its own sight beats a
// chase, and a chase beats an investigation. None of the cases leaves FireState, so ending it is
// up to other code.
void Guard::ApplyTransitions(bool heroSeenByAnyone) {
  if (IsPlayerInSight && !InState<FireState>()) {
    if (sameRoomWithPlayer) ChangeState(std::make_unique<FireState>(*this));
  } else if (heroSeenByAnyone) {
    if (sameRoomWithPlayer && !InState<FireState>() && !InState<ChaseState>())
      ChangeState(std::make_unique<ChaseState>(*this));
  } else if (IsInAlertState && sameRoomWithPlayer && !InState<FireState>() && !InState<ChaseState>() &&
             !InState<InvestigateState>()) {
    ChangeState(std::make_unique<InvestigateState>(*this));
  }
}

void Guard::CheckPathToHero(const Player& hero) {
  const NavigationSystem* navigation = NavigationSystem::Current();
  // A partial path counts as no path, and so does a missing navigation system.
  sameRoomWithPlayer =
      navigation != nullptr &&
      navigation->CalculatePath(GetTransform().Position(), hero.Transf().Position(), path) == NavPathStatus::Complete;
}

// ---- operations ----

void Guard::GetAlertFromHQ() {
  if (sameRoomWithPlayer) IsInAlertState = true;
}

void Guard::HideAlertObj() { HideAlertMarker(); }

void Guard::Shout() {
  if (MissionPhase::Get().IsInLevelDesignMode()) return;
  if (shoutParticle) shoutParticle->Play();
}

void Guard::MoveTo(const Vector3& position) {
  if (nma) nma->SetDestination({position.x, GetTransform().Position().y, position.z});
}

bool Guard::Arrived() const {
  if (!nma) return true;
  return nma->RemainingDistance() <= nma->stoppingDistance && (!nma->HasPath() || nma->Velocity() == Vector3(0));
}

void Guard::ClearPath() {
  if (nma) nma->ResetPath();
}

void Guard::SetAgentSpeed(float agentSpeed) {
  if (nma) nma->speed = agentSpeed;
}

float Guard::Yaw() const { return Math::Repeat360(GetTransform().EulerAngles().y); }

void Guard::SetYaw(float yaw) { GetTransform().SetEulerAngles({0, yaw, 0}); }

void Guard::PlayAnim(std::string_view state) {
  if (anim) anim->Play(state);
}

void Guard::PlayStateAnim() {
  if (InState<PatrolState>())
    PlayAnim("Walk");
  else if (InState<ChaseState>() || InState<InvestigateState>())
    PlayAnim("Run");
  else
    PlayAnim("Idle");
}

// ---- firing ----

void Guard::FireOneBullet() { StartRoutine(IFireOneBullet()); }

Routine Guard::IFireOneBullet() {
  // Each shot shows its own recoil, even right after the last one.
  if (anim) anim->Restart("Fire");
  co_await Seconds(kFireDrawTime);
  SoundManager::PlayPistolSound();
  SecurityManager* manager = SecurityManager::Instance();
  // Looked up after the draw, so the shot aims at where the hero is now and not where he was when
  // it began.
  const Player* hero = Player::Instance();
  if (manager != nullptr && hero != nullptr && bulletStartTransf) {
    if (auto* projectile = manager->SecurityPool().GetObj<Projectile>(bullet, manager->ProjectileParentTransf())) {
      const Vector3 from = GetTransform().Position();
      const Vector3 to = hero->Transf().Position();
      // The angle is in radians from +x towards +z, unlike the yaws, which are degrees from +z: a
      // hero straight along +z gives pi/2 here but yaw 0. It is measured from the guard's
      // position, though the bullet starts at the muzzle.
      projectile->Fire(bulletStartTransf->GetTransform().Position(), std::atan2(to.z - from.z, to.x - from.x), true);
    }
  }
  co_await Seconds(kFireRecoverTime);
  // The state may have changed during the shot, so the animation follows the current one.
  PlayStateAnim();
}

// ---- death ----

void Guard::Die() {
  if (CameraShakeControl* shake = CameraShakeControl::Instance()) shake->Shake(1);
  if (isDead) return;
  isDead = true;
  initiated = false;
  IsPlayerInSight = false;
  IsInAlertState = false;
  // Drops the destination so the agent does not carry the body on.
  ClearPath();
  if (fovObj) fovObj->SetActive(false);
  HideAlertObj();
  // The body lies stretched out behind the feet: a round shadow at the feet
  // would show beside it, so a fallen guard casts none.
  ShowShadow(false);
  PlayAnim("Die");
  if (SecurityManager* manager = SecurityManager::Instance()) {
    const Vector3 at = hitRegTransf ? hitRegTransf->GetTransform().Position() : GetTransform().Position();
    manager->SpawnGuardHitReg(at);
    manager->OnGuardKilled(*this);
  }
  SoundManager::PlayGuardKilledSound();
  // Must precede the start of IDisappear, which it would otherwise stop as well. It also ends a
  // shot in progress, whose PlayStateAnim would replace the death animation.
  StopAllRoutines();
  StartRoutine(IDisappear());
}

void Guard::ShowShadow(bool shown) {
  if (BlobShadow* shadow = GetEntity().GetComponentInChildren<BlobShadow>(true)) shadow->SetEnabled(shown);
}

Routine Guard::IDisappear() {
  co_await Seconds(kDisappearTime);
  // Kept last, since Inactive stops the guard's routines, this one included.
  Inactive();
}

// ---- bushes ----

void Guard::OnTriggerEnter(Collider& other) {
  if (!other.GetEntity().CompareTag("Bush")) return;
  BushObject = &other.GetEntity();
  if (leavesPS) leavesPS->Play();
}

void Guard::OnTriggerExit(Collider& other) {
  if (!other.GetEntity().CompareTag("Bush")) return;
  BushObject = nullptr;
  if (leavesPS) leavesPS->Stop();
}

}  // namespace hb
