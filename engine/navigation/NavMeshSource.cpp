/*
 * Turns NavMeshSource components into the world-space boxes a mesh build takes, sorted into
 * walkable and obstacle lists. The scene overload runs the entity overload on each root; both
 * append, so boxes already in the input stay.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace hb {

NavBox NavMeshSource::WorldBox() const {
  // The size is applied before the shift, so `center` is not scaled by `size`.
  const Matrix4 local = glm::scale(glm::translate(Matrix4(1.0f), center), size);
  return NavBox{GetTransform().LocalToWorld() * local};
}

void CollectNavMeshSources(const Entity& root, NavBuildInput& input) {
  std::vector<NavMeshSource*> sources;
  root.GetComponentsInChildren(sources);
  for (const NavMeshSource* source : sources) {
    if (!source->Enabled()) continue;
    auto& boxes = source->kind == NavMeshSource::Kind::Walkable ? input.walkableBoxes : input.obstacleBoxes;
    boxes.push_back(source->WorldBox());
  }
}

void CollectNavMeshSources(const Scene& scene, NavBuildInput& input) {
  for (const auto& root : scene.Roots()) CollectNavMeshSources(*root, input);
}

}  // namespace hb
