/*
 * Runs the interface's scale pulses as routines that start on enabling and stop on disabling.
 * Tween writes a cosine scale every frame without end. Tween2 waits a frame, then pulses for good
 * or for a set time, after which Exit swaps the pulse for a shrink that ends by deactivating the
 * entity.
 */
#include "game/ui/Tween.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace hb {

void Tween::OnEnable() { StartRoutine(IPulse()); }

void Tween::OnDisable() { StopAllRoutines(); }

Routine Tween::IPulse() {
  for (double elapsed = 0;; elapsed += Time::DeltaTime()) {
    // The cosine is 1 at elapsed 0, so with the defaults each enabling starts at the peak, 1.05.
    scale = 1 + changeRatio * static_cast<float>(std::cos(elapsed * changeSpeed));
    if (transf) transf->GetTransform().SetLocalScale(Vector3(scale));
    co_await NextFrame();
  }
}

void Tween2::OnEnable() { StartRoutine(IEnable()); }

void Tween2::OnDisable() {
  StopAllRoutines();
  SetScale(hasEntry ? 0 : MeanScale());
}

Routine Tween2::IEnable() {
  co_await NextFrame();
  if (hasExit) {
    co_await ITween(scale1, scale2, T, false, T * (cycles + 0.5f));
    Exit();
  } else {
    Tween(scale1, scale2, T, !hasEntry, std::numeric_limits<float>::max());
  }
}

void Tween2::Exit() {
  // An inactive element has nothing to shrink, so no routine is started on it.
  if (!GetEntity().ActiveInHierarchy()) return;
  StopAllRoutines();
  StartRoutine(IExit());
}

void Tween2::ExitImmediately() { GetEntity().SetActive(false); }

Routine Tween2::IExit() {
  // The mean scale divided by the pulse's peak speed, pi * (scale2 - scale1) / T, then cut to a
  // third. With the defaults that is 1 / 0.314 = 3.18, so about 1.06 seconds. The two scales must
  // differ, as their difference is a divisor.
  const float duration = static_cast<float>((scale1 + scale2) * T / (scale2 - scale1) / std::numbers::pi * 0.5 / 3);
  co_await ILerpScale(CurrentScale(), 0, duration);
  GetEntity().SetActive(false);
}

}  // namespace hb
