/*
 * Slides a counter tab between its hidden and shown places and lays it out by digit count. A new
 * amount only rewrites the text; UpdatePosX derives the positions, and FitSize or IShow applies
 * them. Both slides share one routine handle, so starting either stops the other.
 */
#include "game/ui/ResourceUI.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>

namespace hb {

void ResourceUI::ShowAmount(int32_t amount) {
  amountShown = amount;
  if (amountText) amountText->text = fmt::format("{}", amount);
}

void ResourceUI::UpdatePosX() {
  int digits = 3;
  // Amounts of 9 or less, negatives included, keep three digits. For 12345 the loop divides four
  // times and counts 5, so at 40 units per digit the tab sits 200 left of posXZeroDigit.
  if (amountShown > 9) {
    // Double holds every int exactly, so 999 999 999 still counts nine digits.
    double value = amountShown;
    digits = 1;
    while (value >= 10) {
      value /= 10;
      ++digits;
    }
    digits = std::max(digits, 3);
  }
  posX = posXZeroDigit - spacePerDigit * digits;
  textPosX = textPosXZeroDigit + spacePerDigit * digits * 0.5f;
}

void ResourceUI::FitSize() {
  UpdatePosX();
  PlaceTab(posX);
  if (textRect) textRect->anchoredPosition = {textPosX, textPosY};
}

void ResourceUI::PlaceTab(float x) {
  if (rt) rt->anchoredPosition = {x, posY};
}

// Two slides would pull the tab both ways at once; the newer one wins.
void ResourceUI::StartSlide(Routine slide) {
  StopRoutine(hidingShowingCoroutine);
  hidingShowingCoroutine = StartRoutine(std::move(slide));
}

void ResourceUI::Show() { StartSlide(IShow()); }

void ResourceUI::Hide(float delay) {
  if (Locked) return;
  StartSlide(IHide(delay));
}

Routine ResourceUI::IShow() {
  state = State::Showing;
  // Starts from wherever the tab is, so a hide cut short reverses without a jump.
  float x = rt ? rt->anchoredPosition.x : posX;
  UpdatePosX();
  while (x > posX) {
    x -= hideSpeed * Time::DeltaTime();
    PlaceTab(x);
    co_await NextFrame();
  }
  PlaceTab(posX);
  state = State::Shown;
}

Routine ResourceUI::IHide(float delay) {
  // The state changes only after the wait, so a Show during the delay cancels the hide before the
  // tab moves.
  co_await Seconds(delay);
  state = State::Hiding;
  float x = rt ? rt->anchoredPosition.x : posXHidden;
  while (x < posXHidden) {
    x += hideSpeed * Time::DeltaTime();
    PlaceTab(x);
    co_await NextFrame();
  }
  state = State::Hidden;
}

}  // namespace hb
