#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavBuildInput.h"
#include "engine/scene/Component.h"

namespace hb {

class Entity;
class Scene;

// Marks a box of its entity as navigation geometry: a walkable platform or
// bridge (its top face is walked on) or an obstacle carved out of the mesh.
// The box is in the entity's local space and follows its world transform at
// the moment the mesh is built.
class NavMeshSource : public Component {
 public:
  enum class Kind { Walkable, Obstacle };

  Kind kind = Kind::Walkable;
  // Centre and full size of the box, in the entity's local space.
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  // The box in world space, as it stands now.
  NavBox WorldBox() const;
};

// Adds the box of every active, enabled NavMeshSource under `root` (itself
// included) to `input`. Inactive ones (a bridge wall switched off) add nothing.
void CollectNavMeshSources(const Entity& root, NavBuildInput& input);
// The same over every root of `scene`.
void CollectNavMeshSources(const Scene& scene, NavBuildInput& input);

}  // namespace hb
