/*
 * Counts the shown cash towards a target over a fixed time. Increase and UpdateMoneyUI meet in one
 * routine, which sets the new target at once and lets the shown number follow.
 */
#include "game/ui/CashUI.h"

#include "game/core/PlayerDataManager.h"

#include <cmath>

namespace hb {

void CashUI::Init() {
  ShowAmount(PlayerDataManager::PlayerData().Cash());
  targetAmount = amountShown;
}

void CashUI::Increase(int32_t increaseAmount, bool hideAfter) {
  if (state == State::Hidden || state == State::Hiding) Show();
  // An increase of 20 during a count from 100 to 150 counts on to 170.
  UpdateMoneyUI(targetAmount + increaseAmount, hideAfter);
}

// One count at a time: an older one would keep writing its own numbers.
void CashUI::UpdateMoneyUI(int32_t target, bool hideAfter) {
  StopRoutine(moneyUICoroutine);
  moneyUICoroutine = StartRoutine(IUpdateMoneyUI(target, hideAfter));
}

Routine CashUI::IUpdateMoneyUI(int32_t target, bool hideAfter) {
  targetAmount = target;
  const int32_t start = amountShown;
  co_await Over(amountUpdateTime, [&](float fraction) {
    // The double keeps the difference from overflowing. Truncation works towards the start in both
    // directions: from 100 to 50 at fraction 0.33, -16.5 becomes -16 and 84 is shown.
    ShowAmount(static_cast<int32_t>(start + std::trunc(fraction * (static_cast<double>(target) - start))));
  });
  FitSize();
  if (hideAfter) CountDownTilHide();
}

void CashUI::CountDownTilHide() {
  if (!Locked) StartRoutine(ICountDownTilHide());
}

Routine CashUI::ICountDownTilHide() {
  co_await Seconds(showingTime);
  Hide(0);
}

}  // namespace hb
