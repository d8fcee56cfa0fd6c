#pragma once

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/prefabs/FigureModel.h"
#include "game/prefabs/Skin.h"

#include <array>
#include <vector>

namespace hb {

// The hero figure with all nine skin looks built in; one is worn at a time.
// Each look's hand sword sits under the HandWeapon slot and its back sword
// under the BackWeapon slot, so hiding a slot hides that weapon whatever the
// skin, and the look's own entities can be shown or hidden one by one.
class HeroModel : public FigureModel {
 public:
  // What one skin adds to the figure.
  struct Look {
    FigureMeshes meshes;
    Ref<Entity> handWeapon;                // the sword in the hand; empty for a skin without one
    Ref<Entity> backWeapon;                // the sword on the back; empty for a skin without one
    std::vector<Ref<Entity>> accessories;  // the skin's own pieces; entry 0 is the back weapon,
                                           // or the cape for Superman
    Ref<Entity> trailBase, trailTip;       // the blade's ends, for the weapon trail
    // The look's own effects (GhostRider's embers), under its accessories.
    std::vector<Ref<ParticleSystem>> particles;
  };

  std::array<Look, kSkinCount> looks;

  Skin CurrentSkin() const { return skin_; }
  const Look& CurrentLook() const { return looks[static_cast<size_t>(skin_)]; }
  // Puts the figure in `skin`: the parts take its meshes, its pieces and its
  // hand weapon show and every other look's hide. The two weapon slots keep
  // their own show/hide state. An out-of-range skin is logged and ignored.
  void Wear(Skin skin);

 private:
  Skin skin_ = Skin::Default;
};

// The nine movement states: movement state name followed by item name.
inline constexpr std::array<const char*, 9> kHeroMovementStates = {"IdlingSword",  "IdlingGun",  "IdlingObject",
                                                                   "WalkingSword", "WalkingGun", "WalkingObject",
                                                                   "RunningSword", "RunningGun", "RunningObject"};
// The other states: death, the two attacks, setting a wall down, and riding
// a vehicle (the avatar seated at a seat point).
inline constexpr std::array<const char*, 5> kHeroActionStates = {"Dying", "Throwing", "AttackingSword", "Dropping",
                                                                 "Sitting"};

// Builds the hero on `root` (feet at the root, facing +z) wearing `skin`,
// with an Animator holding every hero state, playing "IdlingSword".
HeroModel& BuildHeroModel(Entity& root, Skin skin);
// Adds the hero's states (kHeroMovementStates and kHeroActionStates).
void AddHeroAnimations(Animator& animator);

}  // namespace hb
