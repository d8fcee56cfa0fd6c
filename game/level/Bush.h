#pragma once

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

// A bush of a stage: a trigger volume tagged "Bush" the hero hides in. Its
// animator rustles the leaves as the hero pushes in ("Bush") and lets them
// settle with a smaller shiver as he leaves ("Idle").
class Bush : public Component {
 public:
  Ref<Animator> anim;
  Ref<MeshRenderer> meshRenderer;

  void PlayBushAnim() {
    if (anim) anim->Play("Bush");
  }
  void PlayIdleAnim() {
    if (anim) anim->Play("Idle");
  }
};

}  // namespace hb
