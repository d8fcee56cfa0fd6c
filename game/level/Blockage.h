#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

class Animator;

// The gate across a stage's way out. The security manager closes it while the
// stage is on alert (through LevelManager.ToggleBridgeCollider(2, ...)); the
// bridge's end wall does the blocking, the gate shows it.
class Blockage : public Component {
 public:
  // Animation states of the gate's model.
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kCloseState = "Close";
  // The gate's span along +x from its origin: the level builder puts the
  // origin 1.8 left of the exit's centre, so the gate is centred on the exit.
  static constexpr float kWidth = 3.6f;

  Ref<Animator> anim;
  bool closed = false;

  // Repeated calls in the same direction do nothing, so the motion never replays.
  void Close();
  void Open();
};

}  // namespace hb
