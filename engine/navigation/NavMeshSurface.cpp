/*
 * Gathers source boxes into a fresh input on each call and returns the result of the
 * NavigationSystem's build.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Entity.h"

namespace hb {

bool NavMeshSurface::BuildNavMesh() {
  NavBuildInput input;
  if (collectObjects == CollectObjects::Scene)
    CollectNavMeshSources(GetEntity().GetScene(), input);
  else
    CollectNavMeshSources(GetEntity(), input);
  NavigationSystem* navigation = NavigationSystem::Current();
  // Added on first use; later builds find this system and replace its mesh.
  if (navigation == nullptr) navigation = &Engine::Current().AddSystem(std::make_unique<NavigationSystem>());
  return navigation->Build(input, settings);
}

}  // namespace hb
