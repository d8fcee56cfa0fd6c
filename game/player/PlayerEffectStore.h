#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/core/Pool.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hb {

// The visual side of the hero's skills, on the hero's entity beside Player:
// the effects that the skill setters of Player switch (the MoneyX3 coin, the
// armour's shield, the speed trail), the one-shot effects of becoming
// invisible, of the revive and of a skin change, the bush effects (the
// rustling sound and the leaves), and the queue of undetection rewards.
class PlayerEffectStore : public Component {
 public:
  // Seconds between two undetection rewards.
  static constexpr float undetectionCD = 1;

  // ---- authored ----
  Ref<ParticleSystem> invisibleParticle;                    // a puff as the hero fades out
  Ref<ParticleSystem> reviveParticle;                       // a golden burst as he gets up
  Ref<ParticleSystem> doubleSpeedParticle;                  // looping trail at the feet while DoubleSpeed
  Ref<ParticleSystem> leavesParticle;                       // looping leaves while the bush effects are on
  Ref<ParticleSystem> changeSkinParticle;                   // confetti at a skin change
  Ref<Entity> stonksObj;                                    // shown while MoneyX3 is on
  Ref<Entity> invisibleRingObj;                             // a cyan ring round his feet while invisible
  Ref<Entity> bulletBlockObj;                               // the armour's shield
  std::array<Ref<ParticleSystem>, 2> bulletBlockParticles;  // its two layers
  // The undetection reward's effect (a prefab whose root carries a
  // PoolParticle, pooled here) and where it shows.
  const Prefab* undetectedParticle = nullptr;
  Ref<Entity> undetectedPSTransf;

  // ---- state ----
  int32_t undetectionTimes = 0;  // undetection rewards waiting to be paid

  // The rustling sound and the leaves, on or off.
  void ToggleBushEffects(bool on);
  // The shield for `count` absorbing shots: none at 0, one layer at 1, both
  // above. Called before the hero stores the count.
  void SetBulletBlockCount(int32_t count);
  void ToggleStonksParticle(bool on);
  void ToggleDoubleSpeedParticle(bool on);
  void PlayInvisibleParticle();
  // The ring that tells at phone size that the see-through hero is hidden
  // (the skill, or the grace after a revive).
  void ToggleInvisibleRing(bool on);
  void PlayReviveParticle();
  void PlayChangeSkinParticle();

  // One more undetection reward to pay.
  void ShowUndetected() { ++undetectionTimes; }
  // Starts paying the waiting rewards, one per undetectionCD; once started it
  // goes on for the life of the hero (a second start does nothing).
  void StartShowingUndetectedCoroutine();
  Routine IShowingUndetected();
  bool ShowingUndetected() const;

 private:
  // Plays the reward's effect and asks the stage's security to pay it.
  void PayUndetectionReward();

  std::unique_ptr<Pool> pool;  // the undetection effects
  RoutineHandle showingUndetected;
};

}  // namespace hb
