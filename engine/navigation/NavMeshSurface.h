#pragma once

#include "engine/navigation/NavBuildSettings.h"
#include "engine/scene/Component.h"

namespace hb {

// The navigation surface of a level: builds the engine's navigation mesh from
// the NavMeshSource boxes it collects, sized by its settings. The mesh lives in
// the NavigationSystem (added to the engine here if the program has not).
class NavMeshSurface : public Component {
 public:
  enum class CollectObjects {
    Children,  // sources under this entity (itself included)
    Scene,     // sources anywhere in this entity's scene
  };

  NavBuildSettings settings;
  CollectObjects collectObjects = CollectObjects::Children;

  // Collects the sources as they stand now and builds; false (logged, the old
  // mesh kept) when the build fails.
  bool BuildNavMesh();
};

}  // namespace hb
