#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>
#include <string>

namespace hb {

class Entity;

// Sword kinds the looks carry.
enum class Blade { Sword, Katana, Bamboo, Jagged };

// A sword held at its grip (the origin) with the blade along +y; sheathed,
// the blade is covered by its scabbard.
std::shared_ptr<Mesh> BladeMesh(const std::string& name, Blade blade, bool sheathed, const Vector4& grip,
                                const Vector4& guard);

// The sword pickup: a sword hovering point down over a stone with a glow ring
// (its Animator's "Idle" turns and bobs the child "Sword").
void BuildSwordPickupModel(Entity& pickup);

// A throwing weapon by its index (Knife, Shuriken, Meat, DualKnife, Dagger,
// Axe), pointing along +z with its grip at the origin: both the model in the
// hand and the projectile. An unknown index is logged and gives the knife.
inline constexpr std::array<const char*, 6> kThrowWeaponNames = {"Knife",     "Shuriken", "Meat",
                                                                 "DualKnife", "Dagger",   "Axe"};
void BuildThrowWeaponModel(Entity& weapon, int weaponIndex);

}  // namespace hb
