#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "game/ui/ResourceUI.h"

#include <cstdint>

namespace hb {

// The cash counter. Counts run from the number shown to a target over
// amountUpdateTime; increases add to the target, not to the number shown, so
// increases that arrive during a count add up exactly.
class CashUI : public ResourceUI {
 public:
  float amountUpdateTime = 0.5f;  // seconds of one count (authored)
  int32_t targetAmount = 0;       // the value the counter is counting towards
  RoutineHandle moneyUICoroutine;

  // Shows PlayerData.cash at once; it becomes the target.
  void Init();
  // Counts by a signed amount from the current target, sliding in first when
  // hidden or hiding.
  void Increase(int32_t increaseAmount, bool hideAfter);
  // Counts to `target`; with hideAfter the counter slides out showingTime
  // seconds after the count ends (unless Locked).
  void UpdateMoneyUI(int32_t target, bool hideAfter);
  // Unless Locked, slides out showingTime seconds from now.
  void CountDownTilHide();

  Routine IUpdateMoneyUI(int32_t target, bool hideAfter);
  Routine ICountDownTilHide();
};

}  // namespace hb
