#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace hb {

// A walkable island platform. Its entity's position (x, z) is the centre and
// its scale along x and z the full width and length; the top lies at y = 0.
class Platform : public Component {
 public:
  Transform& Transf() const { return GetTransform(); }

  // Texture tiling that repeats the floor texture once per 1.5 world units:
  // (width x 2 / 3, length x 2 / 3).
  static Vector2 TilingFor(float width, float length) { return {width * 2.0f / 3.0f, length * 2.0f / 3.0f}; }
  Vector2 Tiling() const { return TilingFor(Transf().LocalScale().x, Transf().LocalScale().z); }
};

}  // namespace hb
