#pragma once

#include "engine/core/Math.h"
#include "game/core/PoolObject.h"

namespace hb {

// A pooled effect that returns itself to its pool `disappearTime` game seconds
// after each Play.
class PoolParticle : public PoolObject {
 public:
  float disappearTime = 1;

  void Play(const Vector3& position);

 private:
  Routine IDisappear();
};

}  // namespace hb
