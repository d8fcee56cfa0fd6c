/*
 * Scales an interface element through routines that write a new scale as time passes. They share
 * one transform, so two running together overwrite each other. Tween stops the old pulse before it
 * starts a new one; callers of the other routines must see to that themselves.
 */
#include "game/ui/AnimatedUI.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hb {

void AnimatedUI::Awake() {
  if (!rect) rect.Reset(GetComponent<RectTransform>());
}

float AnimatedUI::CurrentScale() const {
  // SetScale picks its target the same way, so a read here matches the last write.
  const Entity& target = rect ? rect->GetEntity() : GetEntity();
  return target.GetTransform().LocalScale().x;
}

void AnimatedUI::SetScale(float scale) {
  Transform& transform = rect ? rect->GetEntity().GetTransform() : GetTransform();
  transform.SetLocalScale({scale, scale, transform.LocalScale().z});
}

Routine AnimatedUI::ILerpScale(float scale0, float scale1, float t) {
  return Over(t, [this, scale0, scale1](float fraction) { SetScale(scale0 + fraction * (scale1 - scale0)); });
}

Routine AnimatedUI::IHighlightOnce(float angularSpeed, float scaleIncrease) {
  // The loop ends before pi is drawn, so the last scale can lie a little off 1; a caller that
  // needs exactly 1 sets it afterwards, as PopupKit's IBump does.
  for (double angle = 0; angle < std::numbers::pi; angle += Time::DeltaTime() * angularSpeed) {
    SetScale(1 + scaleIncrease * static_cast<float>(std::sin(angle)));
    co_await NextFrame();
  }
}

void AnimatedUI::Tween(float scale1, float scale2, float t, bool resetScale, float tMax) {
  StopRoutine(tweeningCor);
  tweeningCor = StartRoutine(ITween(scale1, scale2, t, resetScale, tMax));
}

void AnimatedUI::StopTween() { StopRoutine(tweeningCor); }

Routine AnimatedUI::ITween(float scale1, float scale2, float t, bool resetScale, float tMax) {
  const double mean = (scale1 + scale2) * 0.5;
  const double deviation = scale2 - mean;
  const double omega = 2 * std::numbers::pi / t;
  double a = resetScale ? mean : CurrentScale();
  if (a < scale1) {
    while (a < mean) {
      // Three times the wave's steepest speed: for a band of 1 to 1.2 and a period of 1 s, 6.28 *
      // 0.1 * 3 is about 1.9 per second.
      a += Time::DeltaTime() * omega * (mean - scale1) * 3;
      SetScale(static_cast<float>(a));
      co_await NextFrame();
    }
  }
  // Join the wave where the scale is now. A scale outside the band (or a band
  // of zero width) would make the phase NaN and end the pulse at once; it
  // joins at the nearer end instead.
  const double ratio = deviation != 0 ? std::clamp((a - mean) / deviation, -1.0, 1.0) : 0.0;
  // The arcsine turns the current scale into seconds along the wave. In a band of 1 to 1.2 with
  // period 1, a start at 1.2 gives 0.25 s, so the pulse begins at its crest and runs 0.25 s less
  // than tMax.
  for (double phase = std::asin(ratio) / omega; phase < tMax; phase += Time::DeltaTime()) {
    SetScale(static_cast<float>(mean + deviation * std::sin(omega * phase)));
    co_await NextFrame();
  }
}

}  // namespace hb
