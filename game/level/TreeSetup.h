#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/level/StageGeneration.h"
#include "game/prefabs/TreeShapes.h"

#include <memory>
#include <vector>

namespace hb {

// The tree generator of a stage environment: its trees and the walls behind
// them are generated when the template is prepared and stored in it.
class TreeSetup : public Component {
 public:
  static constexpr float colliderThickness = kTreeColliderThickness;

  float minD = 2;            // largest spacing between neighbouring trees
  float platformBorder = 0;  // how far inside a platform's edge the tree line runs
  int treeMeshIndex = 0;
  std::vector<Ref<Entity>> treeObjs;

  float MinD() const { return minD; }
  float PlatformBorder() const { return platformBorder; }
  int MeshCount() const { return kTreeShapeCount; }

  // Every generated tree takes the theme's shape.
  void ChangeTreeMeshToFitTheme(const std::shared_ptr<Mesh>& mesh) {
    for (const Ref<Entity>& tree : treeObjs)
      if (tree)
        if (MeshRenderer* renderer = tree->GetComponent<MeshRenderer>()) renderer->mesh = mesh;
  }
};

}  // namespace hb
