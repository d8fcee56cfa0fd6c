#pragma once

#include <cstdint>
#include <initializer_list>

namespace hb {

// A set of physics layers, one bit per layer (0..31). Queries take a mask and
// see only colliders whose entity is on a layer in it. The engine names only
// the default layer; the game names its own (game/core/Layers.h).
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kNoLayers = 0;
// The layer of a new entity (Entity::Layer).
inline constexpr int kDefaultLayer = 0;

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

}  // namespace hb
