#pragma once

#include "engine/render/CpuTexture.h"
#include "game/core/MissionTypes.h"

#include <cstdint>

namespace hb {

// The skill and throwing-weapon pictures of the shop and the interface, drawn
// in code in the game's flat, bright look with a dark outline (straight RGBA,
// transparent around the shape).
namespace ShopPictures {

// A skill's badge: a disc in the skill's colour around a white emblem (an eye
// struck through, a shield, coins and "x3", a heart under a halo, a winged
// sandal).
CpuTexture SkillAvatar(Skill skill, int size);
// A throwing weapon lying diagonally, point up and right (the shop and the
// ranged attack button); an unknown index draws the knife.
CpuTexture WeaponAvatar(int32_t weaponIndex, int size);
// The same weapon upright with a thicker outline, small (one shot in the ammunition row).
CpuTexture WeaponAmmo(int32_t weaponIndex, int size);

}  // namespace ShopPictures
}  // namespace hb
