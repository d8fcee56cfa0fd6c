#include "game/popups/PopupLoss.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/services/NetworkReachability.h"
#include "game/core/GameEvents.h"
#include "game/core/MissionPorts.h"
#include "game/core/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/security/StageStatistics.h"
#include "game/services/AdManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace hb {
namespace {

void SetActive(const Ref<Entity>& entity, bool active) {
  if (entity) entity->SetActive(active);
}

}  // namespace

void PopupLoss::Open() {
  SetActive(countdownObj, true);
  SetActive(timeoutObj, false);
  Popup::Open();
  // Opening while shown starts a fresh countdown rather than a second one.
  StopRoutine(countdownRoutine);
  countdownRoutine = StartRoutine(ICountdown());
}

Routine PopupLoss::ICountdown() {
  // Counted in double so 300 frames of 1/60 s end the five seconds exactly.
  for (double t = countdownTime; t > 0; t -= Time::DeltaTime()) {
    if (countdownText) countdownText->text = std::to_string(static_cast<int>(std::ceil(t)));
    if (countdownFillImg) countdownFillImg->fillAmount = static_cast<float>(t / countdownTime);
    co_await NextFrame();
  }
  SetActive(countdownObj, false);
  SetActive(timeoutObj, true);
}

void PopupLoss::WatchAdForRevive() {
  SendReviveClickedEvent();
  SoundManager::PlayButtonTapSound();
  if (MissionPhase::Get().IsInLevelDesignMode()) {
    // The stage played on its own starts over: its manager loads the scene again.
    Publish(*this, DesignedStageRetried{});
    return;
  }
  if (!AdManager::IsRewardedVideoAvailable() || !NetworkReachability::InternetReachable()) return;

  if (Player* hero = Player::Instance()) hero->ReviveAfterAd();
  Close();
  const hb::PlayerData& data = PlayerDataManager::PlayerData();
  AdManager::RWLocation = fmt::format("stage_revive_{}_{}", data.level, data.stage);
  // The revive is already given: the video's outcome changes nothing.
  AdManager::ShowRewardedVideo([] {}, [] {});
}

void PopupLoss::Retry() {
  SoundManager::PlayButtonTapSound();
  if (MissionPhase::Get().IsInLevelDesignMode()) {
    // No mission section to restart and no advertising in the author's scene:
    // the stage starts over as with the revive button.
    Publish(*this, DesignedStageRetried{});
    return;
  }
  const hb::PlayerData& data = PlayerDataManager::PlayerData();
  AdManager::FSLocation = fmt::format("stage_retry_{}_{}", data.level, data.stage);
  AdManager::ShowInterstitial();
  Publish(*this, RetryChosen{});
  Close();
}

void PopupLoss::SendReviveClickedEvent() {
  const hb::PlayerData& data = PlayerDataManager::PlayerData();
  const StageStatistics stage = CurrentStageStatistics(data.stage);
  CloudServicesManager::SendReviveClickedEvent(data.level, data.stage, stage.kills, stage.stealthPass, stage.enemies,
                                               stage.killableEnemies, stage.moneyCollected);
}

}  // namespace hb
