/*
 * Switches the effects of the hero's skills and pays waiting undetection rewards one at a time. An
 * effect whose reference is unset is skipped. ShowUndetected only raises a counter, and the
 * routine begun by StartShowingUndetectedCoroutine works it off, so rewards counted before that
 * start are kept.
 */
#include "game/player/PlayerEffectStore.h"

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolParticle.h"
#include "game/ui/SoundManager.h"

namespace hb {
namespace {

void Toggle(const Ref<ParticleSystem>& particles, bool play) {
  if (!particles) return;
  if (!play) {
    particles->Stop();
  } else if (!particles->IsEmitting()) {
    particles->Play();  // one already emitting keeps its cycle
  }
}

void PlayOnce(const Ref<ParticleSystem>& particles) {
  if (particles) particles->Play();
}

}  // namespace

void PlayerEffectStore::ToggleBushEffects(bool on) {
  SoundManager::ToggleRunningBushSound(on);
  Toggle(leavesParticle, on);
}

void PlayerEffectStore::SetBulletBlockCount(int32_t count) {
  if (count <= 0) {
    if (bulletBlockObj) bulletBlockObj->SetActive(false);
    return;
  }
  if (bulletBlockObj) bulletBlockObj->SetActive(true);
  Toggle(bulletBlockParticles[0], true);
  // Going from 3 to 1 stops this layer, while the first, already emitting, keeps its cycle.
  Toggle(bulletBlockParticles[1], count != 1);
}

void PlayerEffectStore::ToggleStonksParticle(bool on) {
  if (stonksObj) stonksObj->SetActive(on);
}

void PlayerEffectStore::ToggleDoubleSpeedParticle(bool on) { Toggle(doubleSpeedParticle, on); }

void PlayerEffectStore::ToggleInvisibleRing(bool on) {
  if (invisibleRingObj) invisibleRingObj->SetActive(on);
}

void PlayerEffectStore::PlayInvisibleParticle() { PlayOnce(invisibleParticle); }

void PlayerEffectStore::PlayReviveParticle() { PlayOnce(reviveParticle); }

void PlayerEffectStore::PlayChangeSkinParticle() { PlayOnce(changeSkinParticle); }

// ---- undetection rewards ----

bool PlayerEffectStore::ShowingUndetected() const {
  // The handle stays set after its routine has ended, so the scheduler has to be asked as well.
  return showingUndetected && Engine::Current().Routines().IsRunning(showingUndetected);
}

void PlayerEffectStore::StartShowingUndetectedCoroutine() {
  if (ShowingUndetected()) return;
  showingUndetected = StartRoutine(IShowingUndetected());
}

Routine PlayerEffectStore::IShowingUndetected() {
  while (true) {
    if (undetectionTimes <= 0) {
      co_await NextFrame();
      continue;
    }
    undetectionTimes -= 1;
    PayUndetectionReward();
    // Three rewards waiting at once are paid at about 0, 1 and 2 s. The wait also follows the last
    // one, which keeps the spacing for a reward that arrives just after it.
    co_await Seconds(undetectionCD);
  }
}

void PlayerEffectStore::PayUndetectionReward() {
  const Vector3 at = undetectedPSTransf ? undetectedPSTransf->GetTransform().Position() : GetTransform().Position();
  if (undetectedParticle != nullptr) {
    if (!pool) pool = std::make_unique<Pool>();
    if (auto* effect = pool->GetObj<PoolParticle>(undetectedParticle)) effect->Play(at);
  }
  // Published even when no effect prefab is set, and with the hero's own position, not the
  // effect's.
  Publish(*this, UndetectionRewardDue{GetTransform().Position()});
}

}  // namespace hb
