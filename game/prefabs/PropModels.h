#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"

#include <array>
#include <string_view>

namespace hb {

class Entity;

// Visuals of the stage's interactive objects and pickups. None of them adds
// colliders or game components; the level code puts those on the same entity.

// A movable wall of `size` (x width, y height, z thickness): a braced wooden
// crate panel standing on y = 0 around its origin, with a child "Hint" (a
// looping sparkle that says "pick me up") and a blob shadow.
void BuildMoveableWallModel(Entity& wall, const Vector3& size);

// A door panel of `size` whose bottom edge's centre is the origin: planks
// with iron bands and a handle on the +x side, the hinge side at -x.
void BuildDoorModel(Entity& door, const Vector3& size);

// A gold coin standing on its edge, centred on the origin, faces along z
// (the game spins it about y).
void BuildCoinModel(Entity& coin);

// The exit blockage across a way `width` wide (along x): two posts with lamps
// and a child "Bars", a gate of bars that rises out of the ground. It rests
// open (bars below ground); an Animator plays kBlockageStates.
inline constexpr std::array<const char*, 2> kBlockageStates = {"Close", "Open"};
void BuildBlockageModel(Entity& blockage, float width);
// "Close": the bars shoot up and the red lamps light; "Open": they sink back.
void AddBlockageAnimations(Animator& animator);
// How far the bars rise when the blockage closes (metres).
inline constexpr float kBlockageHeight = 1.9f;

// The stage's end marker: a glowing ring on the ground with a soft column of
// light, turning and pulsing ("Idle" on its Animator), and a child "Effect"
// with a burst of sparks for the game to play when the hero arrives.
void BuildEndMarker(Entity& marker);

// A spinning decoration of `size`: "cylinder" gives a striped wheel (its axle
// along y), anything else a striped block. The RotatingObject turns the entity.
void BuildDecorationModel(Entity& decoration, std::string_view shape, const Vector3& size);

}  // namespace hb
