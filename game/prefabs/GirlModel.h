#pragma once

#include "engine/animation/Animator.h"
#include "game/prefabs/FigureModel.h"

#include <array>

namespace hb {

// The girl of a rescue stage: the figure parts plus her call for help.
class GirlModel : public FigureModel {
 public:
  Ref<Entity> helpMe;  // the bubble over her head while she waits
};

// Where the girl's hips sit above her feet; Carried puts her hips at the root,
// so a holding position places her hips in the hero's arms.
inline constexpr float kGirlHipHeight = 0.45f;

// "Tied": sitting on the ground, arms tied behind, struggling now and then.
// "Carried": lying across the carrier's arms (hips at the root, head towards
// her -z, face up), kicking lightly. "Sitting": seated on a seat point,
// waving (the ride home).
inline constexpr std::array<const char*, 3> kGirlStates = {"Tied", "Carried", "Sitting"};

// Builds the girl on `root` (feet at the root, facing +z), with an Animator
// holding kGirlStates, playing "Tied".
GirlModel& BuildGirlModel(Entity& root);
void AddGirlAnimations(Animator& animator);

}  // namespace hb
