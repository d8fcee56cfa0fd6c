#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace hb {

// A set of physics layers, one bit per layer (0..31). Queries take a mask and
// see only colliders whose entity is on a layer in it.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kNoLayers = 0;

// The layers the game places its entities on (Entity::SetLayer). Movable walls
// switch between Default while carried and Obstacle once set down.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int Ground = 1;      // platforms and bridges the hero walks on
inline constexpr int Bush = 2;        // bush trigger volumes
inline constexpr int Obstacle = 3;    // walls and placed movable walls: block sight and slashes
inline constexpr int Player = 4;      // the hero
inline constexpr int Enemy = 5;       // guards, cameras, machine guns
inline constexpr int Projectile = 6;  // bullets and thrown weapons
inline constexpr int Pickup = 7;      // sword pickups, skin models, the merchant
}  // namespace Layers

// The mask holding just `layer`; empty for a layer outside 0..31.
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : kNoLayers;
}
constexpr LayerMask MaskOf(std::initializer_list<int> layers) {
  LayerMask mask = kNoLayers;
  for (int layer : layers) mask |= LayerBit(layer);
  return mask;
}
constexpr bool MaskContains(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }

// Name of a named layer above ("Obstacle"), or an empty view for an unnamed one.
std::string_view LayerName(int layer);
// Layer of a name above, or -1 when no layer has that name (data files name layers).
int LayerFromName(std::string_view name);

}  // namespace hb
