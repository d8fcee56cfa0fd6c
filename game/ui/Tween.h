#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/ui/AnimatedUI.h"

namespace hb {

class Entity;

// A breathing element: while enabled, the uniform scale of `transf` is
// 1 + changeRatio x cos(elapsed x changeSpeed), elapsed counted from the enabling.
class Tween : public Component {
 public:
  Ref<Entity> transf;         // the element to pulse (authored)
  float changeRatio = 0.05f;  // amplitude (authored)
  float changeSpeed = 4;      // radians per second (authored)
  float scale = 1;            // the last scale set

  void OnEnable() override;
  void OnDisable() override;

  Routine IPulse();
};

// A self-running pulse between scale1 and scale2 with period T, starting one
// frame after the element is enabled. With hasEntry it grows in from its
// current scale (0 after a disabling); with hasExit it shrinks out and
// deactivates itself after `cycles` periods.
class Tween2 : public AnimatedUI {
 public:
  float scale1 = 0.95f;
  float scale2 = 1.05f;
  float T = 1;  // seconds
  bool hasEntry = false;
  bool hasExit = false;
  float cycles = 3;

  void OnEnable() override;
  // Leaves the scale at 0 (hasEntry) or at the mean, for the next enabling.
  void OnDisable() override;

  // Only while active: shrinks to 0 over the time the entry takes from 0 to
  // the mean, then deactivates the entity.
  void Exit();
  void ExitImmediately();

  Routine IEnable();
  Routine IExit();

  float MeanScale() const { return (scale1 + scale2) * 0.5f; }
};

}  // namespace hb
