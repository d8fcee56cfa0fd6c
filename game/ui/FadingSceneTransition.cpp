#include "game/ui/FadingSceneTransition.h"

#include "engine/core/Time.h"

#include <cmath>

namespace hb {

void FadingSceneTransition::FadeInAndOut(std::function<void()> callback) { StartRoutine(IFadeInAndOut(std::move(callback))); }

void FadingSceneTransition::SetAlpha(float alpha) {
  if (blackScreenImg) blackScreenImg->color = {0, 0, 0, alpha};
}

Routine FadingSceneTransition::IFadeInAndOut(std::function<void()> callback) {
  if (blackScreenImg) blackScreenImg->SetEnabled(true);
  // Whole steps of 1/255, as an 8-bit colour would take them.
  for (double t = 0; t < fadingTime; t += Time::DeltaTime()) {
    SetAlpha(std::trunc(255 * t / fadingTime) / 255);
    co_await NextFrame();
  }
  SetAlpha(1);
  if (callback) callback();
  for (double t = 0; t < fadingTime; t += Time::DeltaTime()) {
    SetAlpha(std::trunc(255 * (1 - t / fadingTime)) / 255);
    co_await NextFrame();
  }
  SetAlpha(0);
  if (blackScreenImg) blackScreenImg->SetEnabled(false);
}

}  // namespace hb
