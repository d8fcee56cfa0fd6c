/*
 * Translates between layer numbers and names through one table, where a name's position is its
 * layer number.
 */
#include "game/core/Layers.h"

#include <array>

namespace hb {
namespace {
// The order must follow the Layers constants: "Obstacle" sits at index 3, as Layers::Obstacle.
constexpr std::array<std::string_view, 8> kNames = {"Default", "Ground", "Bush",       "Obstacle",
                                                    "Player",  "Enemy",  "Projectile", "Pickup"};
}  // namespace

std::string_view LayerName(int layer) {
  return layer >= 0 && layer < static_cast<int>(kNames.size()) ? kNames[layer] : std::string_view();
}

int LayerFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace hb
