#pragma once

#include "engine/physics/Layers.h"

#include <string_view>

namespace hb {

// The layers the game places its entities on (Entity::SetLayer). Movable walls
// switch between Default while carried and Obstacle once set down.
namespace Layers {
inline constexpr int Default = kDefaultLayer;
inline constexpr int Ground = 1;      // platforms and bridges the hero walks on
inline constexpr int Bush = 2;        // bush trigger volumes
inline constexpr int Obstacle = 3;    // walls and placed movable walls: block sight and slashes
inline constexpr int Player = 4;      // the hero
inline constexpr int Enemy = 5;       // guards, cameras, machine guns
inline constexpr int Projectile = 6;  // bullets and thrown weapons
inline constexpr int Pickup = 7;      // sword pickups, skin models, the merchant
}  // namespace Layers

// Name of a named layer above ("Obstacle"), or an empty view for an unnamed one.
std::string_view LayerName(int layer);
// Layer of a name above, or -1 when no layer has that name (data files name layers).
int LayerFromName(std::string_view name);

}  // namespace hb
