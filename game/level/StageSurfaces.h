#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

#include <memory>

namespace hb {

// A floor inlay on a platform; its renderer sits on the same entity.
class Floor : public Component {
 public:
  void ChangeMat(std::shared_ptr<Material> mat) {
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->material = std::move(mat);
  }
};

// A wall standing on a platform.
class Wall : public Component {
 public:
  Ref<MeshRenderer> meshRenderer;

  void ChangeMat(std::shared_ptr<Material> mat) {
    if (meshRenderer) meshRenderer->material = std::move(mat);
  }
};

// Marks the parent of a stage's bushes.
class BushesSetup : public Component {};

}  // namespace hb
