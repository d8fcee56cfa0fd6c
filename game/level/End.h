#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

// The marker of a stage's way out, with its effect.
class End : public Component {
 public:
  Ref<ParticleSystem> ps;

  void PlayPS() {
    if (ps) ps->Play();
  }
};

}  // namespace hb
