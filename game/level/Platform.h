#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace hb {

// A walkable island platform. Its entity's position (x, z) is the centre and
// its scale along x and z the full width and length; the top lies at y = 0.
class Platform : public Component {
 public:
  Ref<MeshRenderer> meshRenderer;  // its surface

  Transform& Transf() const { return GetTransform(); }

  // Texture tiling that repeats the floor texture once per 1.5 world units:
  // (width x 2 / 3, length x 2 / 3).
  static Vector2 TilingFor(float width, float length) { return {width * 2.0f / 3.0f, length * 2.0f / 3.0f}; }
  Vector2 Tiling() const { return TilingFor(Transf().LocalScale().x, Transf().LocalScale().z); }

  // The surface takes `mat` (shared with the other platforms until FitTilingRuntime).
  void ChangeMaterial(std::shared_ptr<Material> mat) {
    if (meshRenderer) meshRenderer->material = std::move(mat);
  }
  // The surface takes its own copy of its material, tiled for this platform's size.
  void FitTilingRuntime() {
    if (!meshRenderer || !meshRenderer->material) return;
    auto own = std::make_shared<Material>(*meshRenderer->material);
    own->textureScale = Tiling();
    meshRenderer->material = std::move(own);
  }
};

}  // namespace hb
