/*
 * Drives the loss popup through its five-second countdown, the revive offer and the retry, with
 * ads, analytics and network state held in test doubles. The fixture builds the popup, puts it in
 * the popup manager's list and starts the scene; the tests then open it, advance a counted number
 * of frames or tap a button, and read the result from the popup, the hero and the game. Tests
 * about dying start from DieAndOpen, which leaves the hero dead and the popup settled. Time moves
 * in whole frames, 60 to the second, so a limit can be pinned to a single frame.
 */
#include "LossPauseFixture.h"

#include "engine/core/Log.h"
#include "game/level/LevelManager.h"
#include "game/level/StageLibrary.h"
#include "game/level/StageModels.h"
#include "game/security/SecurityManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hb::test {
namespace {

using namespace LossPausePaths;

// The popup enters the manager's list before StartScene, so it is already known when the scene
// starts up. The loss pointer refers to the built popup and does not own it.
class PopupLossTest : public LossPauseTest {
 protected:
  PopupLossTest() : loss(&BuildPopupLoss(*canvas)) {
    popups->popups = {loss};
    StartScene();
  }

  // The hero's last life is gone and the popup is up.
  void DieAndOpen() {
    // The hero's state is set before the popup opens, so the popup meets him already dead. The tap
    // sound is stopped last, so a later check that it plays can only be met by a new tap.
    hero->SetLives(0);
    hero->IsDead = true;
    OpenAndSettle<PopupLoss>();
    StopTapSound();
  }
  // Reads the group's own flag, not that of its parents, so it can be true while the popup itself
  // is hidden.
  bool Counting() const { return loss->countdownObj->ActiveSelf(); }
  bool TimedOut() const { return loss->timeoutObj->ActiveSelf(); }
  const std::string& SecondsShown() const { return loss->countdownText->text; }
  float Fill() const { return loss->countdownFillImg->fillAmount; }
  int ReviveEvents() const {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise, so the sum is the number of matching
    // events.
    for (const auto& event : analytics.events) count += event.name == "revive_clicked";
    return count;
  }

  PopupLoss* loss;
};

TEST_F(PopupLossTest, TheBuiltTreeIsWiredToThePopup) {
  EXPECT_FALSE(loss->IsShowing()) << "popups are built hidden";
  EXPECT_EQ(loss->GetEntity().Path(), kPopupLoss);
  EXPECT_EQ(loss->countdownObj->Path(), kLossCountdown);
  EXPECT_EQ(loss->timeoutObj->Path(), kLossTimeout);
  EXPECT_EQ(loss->countdownFillImg->GetEntity().Path(), kLossCountdownFill);
  EXPECT_EQ(loss->countdownText->GetEntity().Path(), kLossCountdownText);
  EXPECT_EQ(loss->countdownFillImg->fillMethod, FillMethod::Radial360);
}

TEST_F(PopupLossTest, CountdownShowsWholeSecondsAndTheRingEmptiesThenSwapsAtFiveSeconds) {
  PopupManager::OpenPopup<PopupLoss>(0);
  ASSERT_TRUE(loss->IsShowing());
  struct Step {
    long frame;  // frames since the popup opened
    const char* shown;
    // The ring shows the share of the 300 frames still left: after 59 frames 241 remain, giving
    // 241/300, and after 150 it is half empty. The number is the remaining time rounded up, so 150
    // frames, or 2.5 s, reads "3".
    float fill;
  };
  // 60 frames a second: the number drops as each whole second passes.
  const Step steps[] = {{0, "5", 1.0f},   {59, "5", 241.0f / 300}, {60, "4", 0.8f},
                        {150, "3", 0.5f}, {240, "1", 0.2f},        {299, "1", 1.0f / 300}};
  long at = 0;
  for (const Step& step : steps) {
    // Steps hold frames since opening, so only the difference from the previous step is run: from
    // 60 to 150 that is 90 frames.
    Frames(step.frame - at);
    at = step.frame;
    SCOPED_TRACE(step.frame);
    EXPECT_TRUE(Counting());
    EXPECT_FALSE(TimedOut());
    EXPECT_EQ(SecondsShown(), step.shown);
    EXPECT_NEAR(Fill(), step.fill, 1e-4f);
  }
  // Frame 299 was the last step; this one makes 300, exactly five seconds, and swaps the groups.
  Frames(1);
  EXPECT_FALSE(Counting()) << "the countdown group goes at 5 s";
  EXPECT_TRUE(TimedOut());
  Seconds(3);
  EXPECT_TRUE(TimedOut()) << "the timed-out group stays until the next opening";
  EXPECT_TRUE(loss->IsShowing());
}

TEST_F(PopupLossTest, OpeningAgainRestartsOneFreshCountdown) {
  PopupManager::OpenPopup<PopupLoss>(0);
  Seconds(6);
  ASSERT_TRUE(TimedOut());
  loss->Close();
  PopupManager::OpenPopup<PopupLoss>(0);
  EXPECT_TRUE(Counting());
  EXPECT_FALSE(TimedOut());
  EXPECT_EQ(SecondsShown(), "5");

  // Opened again while still counting: the first countdown must not run on.
  Frames(200);
  PopupManager::OpenPopup<PopupLoss>(0);
  // The replaced countdown had 100 of its 300 frames left when the popup was opened again. Had it
  // survived, it would have swapped the groups well inside these 299 frames.
  Frames(299);
  EXPECT_TRUE(Counting()) << "an older countdown swapped the groups early";
  EXPECT_EQ(SecondsShown(), "1");
  Frames(1);
  EXPECT_TRUE(TimedOut());
}

TEST_F(PopupLossTest, TheLossPopupOpensHalfASecondAfterTheRequest) {
  PopupManager::OpenPopup<PopupLoss>(0.5f);
  // Half a second is 30 frames, so the popup must still be hidden after 29 and showing after one
  // more.
  Frames(29);
  EXPECT_FALSE(loss->IsShowing());
  Frames(1);
  EXPECT_TRUE(loss->IsShowing());
  EXPECT_EQ(SecondsShown(), "5");
}

// The first case meets all the conditions, and each later one changes a single condition, so a
// refusal can be traced to that condition alone.
TEST_F(PopupLossTest, ReviveNeedsAReadyVideoAndTheNetwork) {
  struct Case {
    const char* name;
    bool videoReady;
    bool online;
    bool levelDesign;
    bool revives;
  };
  const Case cases[] = {
      {"ready and online", true, true, false, true},
      {"no video", false, true, false, false},
      {"offline", true, false, false, false},
      {"level-design mode", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads.rewardedReady = c.videoReady;
    network.online = c.online;
    game->isInLevelDesignMode = c.levelDesign;
    // All cases share one fixture, so what an earlier pass recorded is cleared; otherwise the
    // counts of one event and one show would add up.
    ads.shows.clear();
    analytics.events.clear();
    AdManager::RWLocation.clear();
    DieAndOpen();

    ASSERT_TRUE(Tap(kReviveButton));
    EXPECT_EQ(ReviveEvents(), 1) << "every press is reported";
    EXPECT_TRUE(Playing(sound->buttonTapSound));
    if (c.revives) {
      EXPECT_FALSE(loss->IsShowing());
      // No frame has run since the tap, so the life must come from the press itself and not from a
      // video callback.
      EXPECT_EQ(hero->Lives(), 1) << "the revive is granted before the video plays";
      ASSERT_EQ(ads.shows.size(), 1u);
      EXPECT_EQ(ads.shows[0].format, AdFormat::Rewarded);
      EXPECT_EQ(AdManager::RWLocation, "stage_revive_4_3");
      Seconds(1.1);
      EXPECT_FALSE(hero->IsDead) << "the hero is back a second later";
      EXPECT_TRUE(game->IsReviveUsed());
    } else {
      EXPECT_TRUE(loss->IsShowing());
      EXPECT_EQ(hero->Lives(), 0);
      EXPECT_TRUE(ads.shows.empty());
      EXPECT_TRUE(AdManager::RWLocation.empty());
      Seconds(1.1);
      EXPECT_TRUE(hero->IsDead);
      EXPECT_TRUE(Counting()) << "the countdown runs on";
      // 1.1 s is 66 frames, past the first whole second, so a running countdown must have left
      // "5".
      EXPECT_NE(SecondsShown(), "5");
    }
    // A refused revive leaves the popup open; closing it lets the next pass start from a hidden
    // one.
    loss->Close();
  }
}

TEST_F(PopupLossTest, TheVideoOutcomeTakesNothingBack) {
  DieAndOpen();
  ASSERT_TRUE(Tap(kReviveButton));
  const AdManager& adManager = *AdManager::Instance();
  // Both callbacks must be set before they are called below; ASSERT ends the test here if either
  // is missing.
  ASSERT_TRUE(adManager.adSuccessAction && adManager.adFailureAction);
  // The network reports a skipped or failed video, or a finished one.
  adManager.adFailureAction();
  // Failure and success are reported one after the other. The hero must still end with one life:
  // failure does not take it away and success does not add a second.
  adManager.adSuccessAction();
  Seconds(1.1);
  EXPECT_EQ(hero->Lives(), 1);
  EXPECT_FALSE(hero->IsDead);
  EXPECT_FALSE(loss->IsShowing());
}

TEST_F(PopupLossTest, TheReviveEventCarriesTheStageTally) {
  // Three stage setups; the hero is in stage 3: four guards, one machine gun
  // and two cameras there.
  StageModels models;
  std::vector<std::unique_ptr<StageAsset>> stages;
  // The guard counts differ so that a wrong stage shows up. With one machine gun and two cameras
  // added, the stages total 4, 5 and 7 enemies, and only the third matches the expected 7, of
  // which the 4 guards are killable.
  for (const int guards : {1, 2, 4}) {
    StageTemplate setup;
    setup.name = "stage" + std::to_string(guards);
    for (int i = 0; i < guards; ++i) setup.AddWatcherSet(GuardSetData{});
    setup.AddWatcherSet(MachineGunSetData{});
    for (int i = 0; i < 2; ++i) setup.AddWatcherSet(SecurityCameraData{});
    stages.push_back(std::make_unique<StageAsset>(setup, models));
  }
  LevelManager& level = ActiveScene().CreateEntity("LevelManager").AddComponent<LevelManager>();
  // The stages vector keeps ownership and the level receives plain pointers, so the vector has to
  // outlive the taps below.
  for (const auto& stage : stages) level.StageSetups.push_back(stage.get());
  SecurityManager& security = ActiveScene().CreateEntity("SecurityManager").AddComponent<SecurityManager>();
  security.MoneyCollected = 120;
  // Without a video the revive is refused and the popup stays open, which lets the second tap land
  // as well.
  ads.rewardedReady = false;
  DieAndOpen();
  ASSERT_TRUE(Tap(kReviveButton));
  ASSERT_TRUE(Tap(kReviveButton));
  ASSERT_EQ(analytics.events.size(), 2u);
  const RecordedAnalytics::Event& event = analytics.events[0];
  EXPECT_EQ(event.name, "revive_clicked");
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"map_number", 4},           {"zone_number", 3},      {"kills", 0}, {"stealth_pass", 0}, {"enemy_count", 7},
      {"killable_enemy_count", 4}, {"money_collected", 120}};
  ASSERT_EQ(event.parameters.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(event.parameters[i].name, expected[i].first);
    // The value must be stored as int64_t; std::get throws if the parameter holds another type.
    EXPECT_EQ(std::get<int64_t>(event.parameters[i].value), expected[i].second) << expected[i].first;
  }
}

TEST_F(PopupLossTest, RetryShowsTheInterstitialFirstThenRestartsTheStage) {
  for (const bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "interstitial ready" : "no interstitial");
    ads.interstitialReady = ready;
    ads.shows.clear();
    // The retry mark and the movement phase are put back for each pass, so the second cannot
    // succeed on what the first left behind.
    game->isRetryUsed = false;
    game->SetMovementProtocol(MovementProtocol::InStasis);
    DieAndOpen();

    ASSERT_TRUE(Tap(kRetryButton));
    EXPECT_TRUE(Playing(sound->buttonTapSound));
    EXPECT_EQ(AdManager::FSLocation, "stage_retry_4_3");
    if (ready) {
      ASSERT_EQ(ads.shows.size(), 1u);
      EXPECT_EQ(ads.shows[0].format, AdFormat::Interstitial);
      // The recorded show carries the retry mark as it stood then: false here, while isRetryUsed
      // is true once the tap returns.
      EXPECT_FALSE(ads.shows[0].retryUsedBefore) << "the stage restarted before the interstitial went up";
    } else {
      EXPECT_TRUE(ads.shows.empty()) << "nothing to show; the retry does not wait for it";
    }
    EXPECT_TRUE(game->isRetryUsed);
    EXPECT_EQ(game->GetMovementProtocol(), MovementProtocol::InBridge);
    EXPECT_FALSE(hero->IsDead);
    EXPECT_FALSE(loss->IsShowing());
  }
}

TEST_F(PopupLossTest, TheTimedOutPopupStillRetries) {
  DieAndOpen();
  // Opening and settling have already used some of the countdown, so five more seconds are certain
  // to pass its end.
  Seconds(5);
  ASSERT_TRUE(TimedOut());
  EXPECT_FALSE(Tap(kReviveButton)) << "the revive offer has gone with the countdown";
  ASSERT_TRUE(Tap(kRetryButton));
  EXPECT_TRUE(game->isRetryUsed);
  EXPECT_FALSE(loss->IsShowing());
}

}  // namespace
}  // namespace hb::test
