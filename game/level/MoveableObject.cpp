/*
 * Switches the optional parts of a carried object, each only when its reference is set, so a wall
 * without the girl's parts can take any of these calls.
 */
#include "game/level/MoveableObject.h"

#include "engine/animation/Animator.h"

namespace hb {

void MoveableObject::ToggleHintParticle(bool toggle) {
  if (hintParticleObj) hintParticleObj->SetActive(toggle);
}

void MoveableObject::ToggleCollider(bool toggle) {
  if (collider) collider->SetEnabled(toggle);
}

void MoveableObject::GetCarried() {
  if (girlAnim) girlAnim->Play("Carried");
  if (helpMeParticleObj) helpMeParticleObj->SetActive(false);
}

void MoveableObject::GetTied() {
  if (girlAnim) girlAnim->Play("Tied");
}

}  // namespace hb
