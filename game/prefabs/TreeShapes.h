#pragma once

#include <array>
#include <string_view>

namespace hb {

// The tree shapes a tree generator picks from (its `treeMeshes`), in index
// order. Colour profiles name one of them; the procedural models are built by
// the prefab code under these names.
inline constexpr std::array<std::string_view, 5> kTreeShapeNames = {"Round", "Pine", "Palm", "Bare", "Snowy"};

// MeshCount of every tree generator.
inline constexpr int kTreeShapeCount = static_cast<int>(kTreeShapeNames.size());

// Index of a shape name, or -1.
inline int TreeShapeIndex(std::string_view name) {
  for (int i = 0; i < kTreeShapeCount; ++i)
    if (kTreeShapeNames[i] == name) return i;
  return -1;
}

}  // namespace hb
