#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace hb {

// Scale animations of an interface element. Scales are uniform in the screen
// plane (the Transform's x and y) around the element's pivot.
class AnimatedUI : public Component {
 public:
  Ref<RectTransform> rect;  // its own rectangle, taken at creation
  RoutineHandle tweeningCor;
  RoutineHandle highlightCor;

  void Awake() override;

  // From scale0 to scale1 over `t` seconds.
  Routine ILerpScale(float scale0, float scale1, float t);
  // One swell: 1 + scaleIncrease x sin(angle), the angle running from 0 to pi
  // at angularSpeed radians per second.
  Routine IHighlightOnce(float angularSpeed, float scaleIncrease);
  // Pulses between scale1 and scale2 with period `t` for tMax seconds of the
  // wave (in the routine of tweeningCor, replacing the one there). It starts
  // from the mean scale with resetScale, else from the current scale; from
  // below scale1 it first grows to the mean.
  void Tween(float scale1, float scale2, float t, bool resetScale, float tMax);
  void StopTween();

  Routine ITween(float scale1, float scale2, float t, bool resetScale, float tMax);

  float CurrentScale() const;
  void SetScale(float scale);
};

}  // namespace hb
