#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

class Animator;
class Entity;
class StageModels;

// The gate across a stage's way out. The security manager closes it while the
// stage is on alert (through LevelManager.ToggleBridgeCollider(2, ...)); the
// bridge's end wall does the blocking, the gate shows it.
class Blockage : public Component {
 public:
  // Animation states of the gate.
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kCloseState = "Close";
  // Seconds the bars take to rise or sink.
  static constexpr float kMoveTime = 0.35f;
  // How far the bars sink below the ground when open.
  static constexpr float kSunkDepth = 2.2f;
  // The gate's span along +x from its origin (the level builder puts the
  // origin 1.8 left of the exit's centre).
  static constexpr float kWidth = 3.6f;

  Ref<Animator> anim;
  bool closed = false;

  // Repeated calls in the same direction do nothing, so the motion never replays.
  void Close();
  void Open();
};

// The gate on `root`: Blockage, its Animator with the two states and the bars
// ("Bars", sunk below the ground at rest).
void BuildBlockage(Entity& root, const StageModels& models);

}  // namespace hb
