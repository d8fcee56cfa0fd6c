/*
 * Runs the whole fade as one routine, with the callback between its two halves and the black image
 * enabled around them.
 */
#include "game/ui/FadingSceneTransition.h"

#include <cmath>

namespace hb {

void FadingSceneTransition::FadeInAndOut(std::function<void()> callback) {
  StartRoutine(IFadeInAndOut(std::move(callback)));
}

// Whole steps of 1/255, as an 8-bit colour would take them.
void FadingSceneTransition::SetAlpha(float alpha) {
  // An alpha of 0.5 gives 127.5, cut to 127 / 255.
  if (blackScreenImg) blackScreenImg->color = {0, 0, 0, std::trunc(255 * alpha) / 255};
}

Routine FadingSceneTransition::IFadeInAndOut(std::function<void()> callback) {
  if (blackScreenImg) blackScreenImg->SetEnabled(true);
  co_await Over(fadingTime, [this](float fraction) { SetAlpha(fraction); });
  // No wait separates this call from the fade out, so what it changes before returning is in place
  // when the screen clears.
  if (callback) callback();
  co_await Over(fadingTime, [this](float fraction) { SetAlpha(1 - fraction); });
  if (blackScreenImg) blackScreenImg->SetEnabled(false);
}

}  // namespace hb
