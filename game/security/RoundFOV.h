#pragma once

#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace hb {

class SecurityAgent;

// A circular detection area around an agent, drawn by authored renderers.
// Every 0.1 s (the first 0.1 s after enabling) it sees the hero when he is
// within viewRadius horizontally, not in a bush and not invisible; there is
// no angle, obstacle, phase or death check. A change sets the agent's
// IsPlayerInSight and recolours the renderers; it alerts no guard itself.
class RoundFOV : public Component {
 public:
  // Seconds between two sight tests.
  static constexpr float kSightTestInterval = 0.1f;

  // ---- authored ----
  float viewRadius = 3;  // world units
  Ref<SecurityAgent> securityAgent;
  Ref<Entity> transf;  // the centre; empty: this component's entity
  std::vector<Ref<MeshRenderer>> fovRenderers;
  std::shared_ptr<Material> matGreen;
  std::shared_ptr<Material> matRed;

  // ---- state ----
  bool playerInSight = false;

  // The sight test (run by the routine).
  void FindPlayer();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetMaterial(const std::shared_ptr<Material>& material);
  Routine IFindPlayerWithDelay(float delay);

  RoutineHandle sightRoutine_;
};

}  // namespace hb
