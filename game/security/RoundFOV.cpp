/*
 * Polls for the hero around a centre while the component is enabled. OnEnable starts a routine
 * that calls FindPlayer after each delay, and OnDisable stops it. FindPlayer compares its result
 * with the last one, so it writes the agent's flag and the materials only on a change.
 */
#include "game/security/RoundFOV.h"

#include "engine/core/Math.h"
#include "game/player/Player.h"
#include "game/security/SecurityAgent.h"

namespace hb {

void RoundFOV::OnEnable() {
  SetMaterial(matGreen);
  sightRoutine_ = StartRoutine(IFindPlayerWithDelay(kSightTestInterval));
}

void RoundFOV::OnDisable() {
  StopRoutine(sightRoutine_);
  sightRoutine_ = {};
}

Routine RoundFOV::IFindPlayerWithDelay(float delay) {
  while (true) {
    co_await Seconds(delay);
    FindPlayer();
  }
}

void RoundFOV::FindPlayer() {
  const Player* hero = Player::Instance();
  const Vector3 centre = (transf ? transf->GetTransform() : GetTransform()).Position();
  // A missing hero counts as unseen, so losing him also clears the agent's flag; a distance of
  // exactly viewRadius is seen.
  const bool seen = hero != nullptr && !hero->InBush && !hero->Invisible() &&
                    Math::HorizontalDistance(centre, hero->Transf().Position()) <= viewRadius;
  if (seen != playerInSight) {
    if (SecurityAgent* agent = securityAgent.Get()) agent->IsPlayerInSight = seen;
    SetMaterial(seen ? matRed : matGreen);
  }
  playerInSight = seen;
}

void RoundFOV::SetMaterial(const std::shared_ptr<Material>& material) {
  for (const Ref<MeshRenderer>& renderer : fovRenderers)
    if (renderer) renderer->material = material;
}

}  // namespace hb
