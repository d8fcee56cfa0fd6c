/*
 * Places and starts a pooled effect, then a routine waits out disappearTime and calls Inactive,
 * which frees it for reuse.
 */
#include "game/core/PoolParticle.h"

#include "engine/scene/Transform.h"

namespace hb {

void PoolParticle::Play(const Vector3& position) {
  GetTransform().SetPosition(position);
  for (const Ref<ParticleSystem>& system : particleSystems)
    if (system) system->Play();
  StartRoutine(IDisappear());
}

Routine PoolParticle::IDisappear() {
  co_await Seconds(disappearTime);
  Inactive();
}

}  // namespace hb
