#pragma once

#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/core/SceneSingleton.h"
#include "game/level/StageGeneration.h"
#include "game/level/TreeSetup.h"

#include <vector>

namespace hb {

// The root of a stage environment.
class EnvironmentSetup : public SceneSingleton<EnvironmentSetup> {
 public:
  // Half the width of the gap a bridge needs in a platform's edge.
  static constexpr float bridgeWidth = kBridgeWidth;

  Ref<Entity> platformTransf;  // the main platform (the one the hero arrives on)
  Ref<TreeSetup> treeSetup;
  int treeMeshIndex = 0;
  std::vector<Ref<Entity>> weaponPlacementTransfs;  // where sword pickups go
  Ref<Entity> stageCam;                             // marks the camera position for this stage

  void ChangeTreeMeshToFitTheme(const std::shared_ptr<Mesh>& mesh) {
    if (treeSetup) treeSetup->ChangeTreeMeshToFitTheme(mesh);
  }
};

}  // namespace hb
