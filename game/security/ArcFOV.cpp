/*
 * Turns the question whether a watcher sees the hero into agent flags, a guard alert and the fan's
 * colour. Enabling starts a routine that runs FindPlayer at a fixed interval, and disabling ends
 * it. FindPlayer gets its answer from HeroVisible and compares it with the stored playerInSight,
 * so the side effects happen only when the answer changes.
 */
#include "game/security/ArcFOV.h"

#include "game/core/MissionPorts.h"
#include "game/player/Player.h"
#include "game/security/Guard.h"
#include "game/security/SecurityAgent.h"
#include "game/security/SecurityManager.h"

#include <algorithm>

namespace hb {

void ArcFOV::Start() {
  CreateViewMesh();
  isGuard = dynamic_cast<Guard*>(securityAgent.Get()) != nullptr;
  viewRadius = kViewRadius;
  viewAngle = kViewAngle;
}

void ArcFOV::OnEnable() {
  SetMaterial(matGreen);
  sightRoutine_ = StartRoutine(IFindPlayerWithDelay(kSightTestInterval));
}

void ArcFOV::OnDisable() {
  // Deactivating the entity ends the routine anyway; disabling only the
  // component must end it too. playerInSight keeps its value.
  StopRoutine(sightRoutine_);
  sightRoutine_ = {};
}

void ArcFOV::TurnRed() { SetMaterial(matRed); }

bool ArcFOV::HeroVisible() const {
  const MissionPhase& phase = MissionPhase::Get();
  if (!phase.IsInLevelDesignMode() && phase.GetMovementProtocol() != MovementProtocol::InStage) return false;
  const Player* hero = Hero();
  if (hero == nullptr) return false;
  if (hero->InBush) {
    // Only a guard standing in one of the hero's bushes finds him there, from
    // any direction and through anything.
    const Guard* guard = isGuard ? dynamic_cast<const Guard*>(securityAgent.Get()) : nullptr;
    if (guard == nullptr || !guard->BushObject) return false;
    return std::any_of(hero->BushObjects.begin(), hero->BushObjects.end(),
                       [guard](const Ref<Entity>& bush) { return bush && bush == guard->BushObject; });
  }
  if (hero->IsDead || hero->Invisible()) return false;
  return SeesPoint(hero->Transf().Position());
}

void ArcFOV::FindPlayer() {
  const bool seen = HeroVisible();
  if (seen != playerInSight) {
    SecurityAgent* agent = securityAgent.Get();
    SecurityManager* manager = SecurityManager::Instance();
    if (seen) {
      if (agent != nullptr) agent->IsPlayerInSight = true;
      if (manager != nullptr) manager->AlertAllGuards();
      // Set directly because GetAlertFromHQ raises the flag only for a guard with a complete path
      // to the hero; the one that sees him is alerted even without a path.
      if (Guard* guard = isGuard ? dynamic_cast<Guard*>(agent) : nullptr) guard->IsInAlertState = true;
      SetMaterial(matRed);
    } else {
      // Only the sight flag falls; a guard's IsInAlertState stays up, which lets ApplyTransitions
      // send it to investigate.
      if (agent != nullptr) agent->IsPlayerInSight = false;
      // During a permanent chase the fan stays red after sight is lost.
      if (manager == nullptr || !manager->PermanentChasing) SetMaterial(matGreen);
    }
  }
  playerInSight = seen;
}

}  // namespace hb
