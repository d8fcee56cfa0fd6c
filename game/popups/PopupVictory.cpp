/*
 * Runs the end of a won mission, from the opening animation to the hand-over to the next one. Open
 * resets the state and starts two routines side by side, one for the pop-ins and one for the late
 * plain reward. Both reward buttons lead through ClaimReward and then TransitionToNextLevel. That
 * order matters: the first adds the cash to the player record, and the second raises the level and
 * saves both together.
 */
#include "game/popups/PopupVictory.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/services/NetworkReachability.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerDataManager.h"
#include "game/services/AdManager.h"
#include "game/ui/FlyingResourceGenerator.h"
#include "game/ui/PopupKit.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

namespace hb {

namespace {
// Both coin counts must divide their reward without a remainder, or the counter ends short of the
// cash paid: 1000 / 10 = 100 and 200 / 5 = 40 per coin.
constexpr int kCashX5Coins = 10;
constexpr int kCashCoins = 5;
constexpr float kStarInterval = 0.12f;  // seconds between two stars popping in
constexpr float kBackdropFadeTime = 0.5f;

void SetActive(const Ref<Entity>& entity, bool active) {
  if (entity) entity->SetActive(active);
}
}  // namespace

void PopupVictory::Open() {
  Publish(*this, VictoryShown{});
  SoundManager::ToggleBGMusic(false);
  // Opening again restarts the sequence.
  StopAllRoutines();
  rewardClaimed = false;
  SetActive(hiddenFirstObj, true);
  SetActive(noThanksBtnObj, false);
  SetActive(pauseBtnObj, false);
  if (missionText) missionText->text = fmt::format("MISSION {} COMPLETE", PlayerDataManager::PlayerData().level);
  if (backdrop) {
    // A negative value means the dimming has not been read yet. Later opens restore the stored
    // alpha, because IFadeBackdrop has by then taken the image's own alpha down to 0.
    if (backdropAlpha_ < 0) backdropAlpha_ = backdrop->color.w;
    backdrop->color.w = backdropAlpha_;
  }
  Popup::Open();
  if (cashUI) cashUI->Show();
  ResourceUI::Locked = true;
  StartRoutine(IShowNoThanksButton());
  StartRoutine(IPlayOpenAnim());
}

Routine PopupVictory::IShowNoThanksButton() {
  co_await Seconds(kNoThanksDelay);
  SetActive(noThanksBtnObj, true);
}

Routine PopupVictory::IPlayOpenAnim() {
  // Shrunk before the first wait, so no star shows while the panel is still popping in.
  for (const Ref<AnimatedUI>& star : stars)
    if (star) star->SetScale(0);
  if (panelAnimation) co_await PopupKit::IPopIn(panelAnimation);
  for (const Ref<AnimatedUI>& star : stars) {
    // Started on the star and not awaited, so the pops may overlap: the third star begins 0.24 s
    // after the first.
    if (star) star->StartRoutine(PopupKit::IPopIn(star));
    co_await Seconds(kStarInterval);
  }
}

void PopupVictory::WatchAdForCashX5() {
  SoundManager::PlayButtonTapSound();
  // A tap after a claim stops here, so the reward is not paid a second time.
  if (rewardClaimed || !AdManager::IsRewardedVideoAvailable() || !NetworkReachability::InternetReachable()) return;
  GetCashX5();
  // The level has already moved on: the label names the next mission.
  AdManager::RWLocation = fmt::format("level_reward_{}", PlayerDataManager::PlayerData().level);
  AdManager::ShowRewardedVideo([] {}, [] {});
}

void PopupVictory::GetCashX5() {
  ClaimReward(StandardMoneyReward * 5, kCashX5Coins, cashX5BtnObj);
  TransitionToNextLevel();
}

void PopupVictory::GetCash() {
  ClaimReward(StandardMoneyReward, kCashCoins, noThanksBtnObj);
  TransitionToNextLevel();
}

void PopupVictory::ClaimReward(int32_t amount, int coins, const Ref<Entity>& from) {
  rewardClaimed = true;
  SetActive(cashX5BtnObj, false);
  SetActive(noThanksBtnObj, false);
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  // The record gets the full amount at once. The coins merely raise the number on display, so
  // leaving early below costs the animation and not the cash.
  data.SetCash(data.Cash() + amount);

  FlyingResourceGenerator* generator = FlyingResourceGenerator::Instance();
  RectTransform* start = from ? from->GetComponent<RectTransform>() : nullptr;
  if (generator == nullptr || !cashUI || start == nullptr) {
    Log::Warning(
        "PopupVictory: no coin flight (needs a FlyingResourceGenerator, the cash counter and the button's rectangle)");
    return;
  }
  // The arrivals add up to exactly the amount paid.
  const int32_t share = amount / coins;
  // The arrivals run after this method has returned, so they hold their own copy of the reference.
  const Ref<CashUI> counter = cashUI;
  generator->StartRoutine(generator->IPlayCashAnim(
      coins, start, cashUI->IconRect(), 0, 0,
      [counter, share] {
        if (!counter) return;
        counter->Increase(share, true);
        if (AnimatedUI* icon = counter->IconRect() ? counter->IconRect()->GetComponent<AnimatedUI>() : nullptr)
          PopupKit::Bump(*icon);
      },
      nullptr));
}

void PopupVictory::TransitionToNextLevel() {
  SetActive(hiddenFirstObj, false);
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  data.level += 1;
  data.stage = 1;
  // Saved before RewardClaimed goes out, so its listeners find the new level already stored.
  PlayerDataManager::SaveData();
  StartRoutine(IFadeBackdrop());
  Publish(*this, RewardClaimed{});
}

// The panel is gone; the game shows through for the ride away.
Routine PopupVictory::IFadeBackdrop() {
  if (!backdrop) co_return;
  const float from = backdrop->color.w;
  co_await Over(kBackdropFadeTime, [&](float fraction) {
    if (backdrop) backdrop->color.w = from * (1 - fraction);
  });
}

}  // namespace hb
