#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <memory>

namespace hb {

// Draws a mesh with a material at its entity's placement. Meshes and materials
// are shared: many renderers of one mesh and material are drawn together.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> meshToDraw, std::shared_ptr<Material> materialToUse)
      : mesh(std::move(meshToDraw)), material(std::move(materialToUse)) {}

  std::shared_ptr<Mesh> mesh;          // nothing is drawn while empty
  std::shared_ptr<Material> material;  // empty: plain white, lit

  void OnEnable() override { link_.Attach(*this); }
  void OnDisable() override { link_.Detach(*this); }

 private:
  RenderLink<MeshRenderer> link_;
};

}  // namespace hb
