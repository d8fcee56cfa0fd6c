#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AnimatedUI.h"
#include "game/ui/CashUI.h"
#include "game/ui/Popup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace hb {

class Entity;

// The end of a won mission: pays the reward (the base amount, or five times
// it for a rewarded video), sends coins flying to the cash counter, raises the
// mission number, saves, and hands over to the next mission. Never closed: the
// scene reload that follows discards it.
class PopupVictory : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupVictory";
  // Seconds after opening before the plain reward is offered.
  static constexpr float kNoThanksDelay = 2;
  // Cash of the plain reward; the video's reward is five times as much.
  static inline int32_t StandardMoneyReward = 200;

  // ---- authored ----
  Ref<Entity> cashX5BtnObj;    // watch a video for five times the cash; coins start here
  Ref<Entity> noThanksBtnObj;  // the plain reward; coins start here
  Ref<Entity> pauseBtnObj;     // the game's pause button, hidden while the popup shows
  Ref<Entity> hiddenFirstObj;  // the reward panel: shown on open, hidden once a reward is taken
  Ref<CashUI> cashUI;          // the game's cash counter
  // Looks, all optional.
  Ref<Text> missionText;               // "MISSION n COMPLETE"
  Ref<Image> backdrop;                 // dims the game; fades once the reward is taken
  Ref<AnimatedUI> panelAnimation;      // the panel pops in
  std::vector<Ref<AnimatedUI>> stars;  // pop in one after the other

  // ---- state ----
  bool rewardClaimed = false;

  void Open() override;
  // The x5 button: with a video available and the device online, pays five
  // times the reward at once and then shows the video, whatever its outcome.
  void WatchAdForCashX5();
  // The no-thanks button: pays the plain reward.
  void GetCash();
  void GetCashX5();
  void TransitionToNextLevel();

  Routine IShowNoThanksButton();
  Routine IPlayOpenAnim();
  Routine IFadeBackdrop();

 private:
  // Hides both buttons, pays `amount` and flies `coins` coins from `from` to the counter.
  void ClaimReward(int32_t amount, int coins, const Ref<Entity>& from);

  float backdropAlpha_ = -1;  // the authored dimming, read on the first open
};

}  // namespace hb
