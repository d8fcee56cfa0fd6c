/*
 * Plays the gate's motion once per change of direction; closed changes even without an animator.
 */
#include "game/level/Blockage.h"

#include "engine/animation/Animator.h"

namespace hb {

void Blockage::Close() {
  if (closed) return;
  if (anim) anim->Play(kCloseState);
  closed = true;
}

void Blockage::Open() {
  if (!closed) return;
  if (anim) anim->Play(kOpenState);
  closed = false;
}

}  // namespace hb
