/*
 * Plays the victory popup from opening to the last coin, for both ways of taking the reward.
 * Opening locks the counter on screen and offers the fivefold reward first and the plain one about
 * two seconds later. Taking either credits the player record, moves on to the next level and saves
 * at once; the coins then only bring the counter up to the amount already paid. The tests
 * therefore check record and save file right after the tap, and the counter after more frames.
 */
#include "PopupTestSupport.h"

#include "engine/core/Log.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/SaveSystem.h"
#include "game/popups/PopupPrefabs.h"
#include "game/popups/PopupVictory.h"
#include "game/services/AdManager.h"
#include "game/ui/CashUI.h"
#include "game/ui/FlyingResource.h"
#include "game/ui/FlyingResourceGenerator.h"
#include "game/ui/PopupManager.h"

#include <string>

namespace hb::test {
namespace {

// These paths spell out the entity names from the canvas down, so renaming an entity on the way
// breaks the taps.
constexpr const char* kCashX5Button = "Canvas/PopupVictory/RewardPanel/CashX5Button";
constexpr const char* kNoThanksButton = "Canvas/PopupVictory/RewardPanel/NoThanksButton";

class PopupVictoryTest : public PopupTest {
 protected:
  // Members are initialised in the order of their declaration, so the counter exists before the
  // popup receives its address.
  PopupVictoryTest()
      : pause(ActiveScene().CreateEntity("PauseButton", canvas)),
        cash(BuildCashUI(*canvas)),
        generator(BuildFlyingResourceGenerator(*canvas)),
        victory(BuildPopupVictory(*canvas, &cash)) {
    victory.pauseBtnObj = &pause;
    manager->popups.emplace_back(&victory);
    hb::PlayerData& record = PlayerDataManager::PlayerData();
    record.level = 4;
    record.stage = 3;
    record.SetCash(500);
    // Init takes the amount from the player record, so it has to follow SetCash; the counter then
    // starts at 500.
    cash.Init();
  }

  // Opens the popup and lets the buttons grow in.
  void OpenVictory() {
    PopupManager::OpenPopup<PopupVictory>(0);
    Seconds(1);
  }
  // Counts pooled coins, flying or landed. That equals the launches only while no coin is reused,
  // which holds for one payout: its launches are over before the first coin lands.
  int CoinsLaunched() const {
    int count = 0;
    for (const auto& [id, list] : generator.Pool().poolDict) count += static_cast<int>(list.size());
    return count;
  }
  // Gives false for an empty reference and for an entity hidden through a parent.
  static bool Shows(const Ref<Entity>& entity) { return entity && entity->ActiveInHierarchy(); }

  Entity& pause;
  CashUI& cash;
  FlyingResourceGenerator& generator;
  PopupVictory& victory;
};

TEST_F(PopupVictoryTest, OpeningLocksTheCounterAndOffersThePlainRewardLater) {
  PopupManager::OpenPopup<PopupVictory>(0);
  EXPECT_TRUE(victory.IsShowing());
  EXPECT_TRUE(Shows(victory.hiddenFirstObj));
  EXPECT_TRUE(Shows(victory.cashX5BtnObj));
  EXPECT_FALSE(Shows(victory.noThanksBtnObj));
  EXPECT_FALSE(pause.ActiveSelf());
  EXPECT_TRUE(ResourceUI::Locked);
  EXPECT_EQ(cash.state, ResourceUI::State::Showing);
  EXPECT_EQ(victory.missionText->text, "MISSION 4 COMPLETE");
  Seconds(1.9);
  EXPECT_FALSE(Shows(victory.noThanksBtnObj));
  Seconds(0.15);
  EXPECT_TRUE(Shows(victory.noThanksBtnObj));
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
}

TEST_F(PopupVictoryTest, CashX5PaysAtOnceAdvancesSavesAndCountsUpPerCoin) {
  OpenVictory();
  // This scene has no AdManager component, and the reward is paid straight away: 500 + 5 * 200 =
  // 1500.
  ASSERT_TRUE(ui.TapButton(kCashX5Button));
  EXPECT_TRUE(victory.rewardClaimed);
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 1500);
  EXPECT_FALSE(Shows(victory.hiddenFirstObj));
  // The own flags are checked here, because a hidden parent alone would also make the buttons
  // invisible.
  EXPECT_FALSE(victory.cashX5BtnObj->ActiveSelf());
  EXPECT_FALSE(victory.noThanksBtnObj->ActiveSelf());
  EXPECT_EQ(AdManager::RWLocation, "level_reward_5");
  const PlayerData saved = SaveSystem::ReadPlayerFile(data.SaveFile());
  EXPECT_EQ(saved.level, 5);
  EXPECT_EQ(saved.stage, 1);
  EXPECT_EQ(saved.Cash(), 1500);

  // Ten launches 0.1 s apart are done after about a second, while a flight takes two. At 1.5 s all
  // coins are out and none has landed; at 3 s the last one, launched near 0.9 s, is in.
  Seconds(1.5);
  EXPECT_EQ(CoinsLaunched(), 10);
  EXPECT_EQ(cash.targetAmount, 500);  // no coin has landed yet
  Seconds(1.5);
  EXPECT_EQ(cash.targetAmount, 1500);  // ten arrivals of 100
  Seconds(1);
  EXPECT_EQ(cash.amountText->text, "1500");
  // Locked: the counter stays on screen after its count.
  Seconds(5);
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
}

TEST_F(PopupVictoryTest, CashX5WithoutAVideoOnlyClicks) {
  ActiveScene().CreateEntity("Ads").AddComponent<AdManager>();  // no mediation: nothing to show
  OpenVictory();
  ASSERT_TRUE(ui.TapButton(kCashX5Button));
  EXPECT_FALSE(victory.rewardClaimed);
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 500);
  EXPECT_EQ(PlayerDataManager::PlayerData().level, 4);
  EXPECT_TRUE(Shows(victory.cashX5BtnObj));
  EXPECT_TRUE(AdManager::RWLocation.empty());
  EXPECT_FALSE(std::filesystem::exists(data.SaveFile()));
  // With the second spent in OpenVictory this makes 2.1 s, past the moment when the plain reward
  // appears, so a failed video leaves that way open.
  Seconds(1.1);
  EXPECT_TRUE(Shows(victory.noThanksBtnObj));
}

TEST_F(PopupVictoryTest, NoThanksPaysTheBaseWithFiveCoinsOfForty) {
  OpenVictory();
  {
    LogCapture log;
    EXPECT_FALSE(ui.TapButton(kNoThanksButton));  // not offered yet
  }
  Seconds(1.1);
  ASSERT_TRUE(ui.TapButton(kNoThanksButton));
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 700);
  EXPECT_EQ(SaveSystem::ReadPlayerFile(data.SaveFile()).level, 5);
  EXPECT_TRUE(AdManager::RWLocation.empty());
  // Both buttons went; the advertisement path is closed.
  EXPECT_FALSE(victory.cashX5BtnObj->ActiveSelf());
  // A direct call goes round the hidden button, so the popup itself has to refuse a second payout.
  victory.WatchAdForCashX5();
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 700);

  int previousTarget = cash.targetAmount;
  int steps = 0;
  for (int frame = 0; frame < 240; ++frame) {
    // Looking after each single frame keeps the arrivals apart; two coins counted together would
    // show as a jump of 80.
    Frames(1);
    if (cash.targetAmount != previousTarget) {
      EXPECT_EQ(cash.targetAmount - previousTarget, 40);
      previousTarget = cash.targetAmount;
      ++steps;
    }
  }
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(CoinsLaunched(), 5);
  EXPECT_EQ(cash.amountText->text, "700");
}

}  // namespace
}  // namespace hb::test
