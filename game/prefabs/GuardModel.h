#pragma once

#include "engine/animation/Animator.h"
#include "game/prefabs/FigureModel.h"

#include <array>

namespace hb {

// A guard: the figure parts with a gun in the right hand.
class GuardModel : public FigureModel {
 public:
  Ref<Entity> gun;     // under the HandWeapon slot
  Ref<Entity> muzzle;  // the barrel's end, where bullets leave (forward: the gun's aim)
};

// "Idle", "Walk", "Run": gun held ready; "Fire": aimed, one shot's recoil and
// flash (played again for every shot); "Die": thrown back and falls.
inline constexpr std::array<const char*, 5> kGuardStates = {"Idle", "Walk", "Run", "Fire", "Die"};

// Builds a guard on `root` (feet at the root, facing +z), with an Animator
// holding kGuardStates, playing "Idle".
GuardModel& BuildGuardModel(Entity& root);
void AddGuardAnimations(Animator& animator);

}  // namespace hb
