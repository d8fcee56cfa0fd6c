/*
 * Polls the sight test from a routine, recolouring only when its result changes.
 */
#include "game/security/TestFOV.h"

#include "game/player/Player.h"

namespace hb {

void TestFOV::Start() {
  CreateViewMesh();
  StartRoutine(IFindPlayerWithDelay(kSightTestInterval));
}

void TestFOV::FindPlayer() {
  const Player* hero = Hero();
  // The null test must stay first; the sight test runs last.
  const bool seen = hero != nullptr && !hero->IsDead && !hero->Invisible() && SeesPoint(hero->Transf().Position());
  if (seen != playerInSight) SetMaterial(seen ? matRed : matGreen);
  playerInSight = seen;
}

}  // namespace hb
