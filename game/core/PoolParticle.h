#pragma once

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PoolObject.h"

#include <vector>

namespace hb {

// A pooled effect: Play moves it, plays its emitters and returns it to its
// pool `disappearTime` game seconds later.
class PoolParticle : public PoolObject {
 public:
  // The effect's emitters, played in list order (authored).
  std::vector<Ref<ParticleSystem>> particleSystems;
  // Seconds the effect stays out before it returns itself to its pool (authored).
  float disappearTime = 1;

  void Play(const Vector3& position);

 private:
  Routine IDisappear();
};

}  // namespace hb
