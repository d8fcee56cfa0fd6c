#pragma once

#include "engine/core/Routine.h"
#include "game/security/ViewCone.h"

namespace hb {

// A standalone view cone without an agent, for trying cone settings in the
// level-design scene: its authored radius and angle stay, it tests every
// 0.1 s from its start whatever the game phase, and it only changes colour:
// red while it sees the hero (not dead, not invisible), green otherwise.
// Bushes get no special case.
class TestFOV : public ViewCone {
 public:
  // Seconds between two sight tests.
  static constexpr float kSightTestInterval = 0.1f;

  // The sight test (run by the routine).
  void FindPlayer() override;

  void Start() override;
};

}  // namespace hb
