// The bot at the merchant's counter: the real shop popup from its builder,
// read by the bot's eyes and tapped where its buttons are drawn, as the bot
// taps (the pointer down one frame, up the next). The fixture's interface
// system runs before anything a test could add, so each edge is handed to
// its pointer dispatch as a frame's start would.

#include "app/autoplay/AutoplayShopper.h"
#include "app/autoplay/AutoplayView.h"
#include "game/core/GameEvents.h"
#include "game/merchant/MerchantPopup.h"
#include "game/merchant/MidLevelShopButton.h"
#include "game/merchant/MidLevelShopManager.h"
#include "game/merchant/PopupMidLevelShop.h"
#include "game/player/PlayerAttackController.h"
#include "game/popups/PopupPrefabs.h"
#include "game/prefabs/WeaponModels.h"
#include "game/ui/CashUI.h"
#include "losspause/LossPauseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hb::test {
namespace {

class AutoplayShopperTest : public LossPauseTest {
 protected:
  AutoplayShopperTest() {
    attack = &hero->GetEntity().AddComponent<PlayerAttackController>();
    MidLevelShopManager& shop = ActiveScene().CreateEntity("MidLevelShopManager").AddComponent<MidLevelShopManager>();
    shop.shopSkills = AuthoredShopSkills();
    shop.shopWeapons = AuthoredShopWeapons();
    popup = &BuildPopupMidLevelShop(*canvas, nullptr);
    popup->cashUI = &BuildCashUI(*canvas);
    popups->popups = {popup};
    ResourceUI::Locked = false;
    StartScene();
    game->SetMovementProtocol(MovementProtocol::InStage);
  }
  ~AutoplayShopperTest() override { ResourceUI::Locked = false; }

  // The hero touches the merchant; the bot then plays the counter as it
  // does in a mission, one tap every half second, until the shop is gone.
  void Visit() {
    Publish(*game, MerchantTouched{});
    for (int step = 0; step < 40; ++step) {
      const std::optional<SeenShop> shop = LookAtShop(*popup);
      if (!shop) return;
      shopper.Observe(*shop);
      if (const std::optional<AutoplayShopper::Tap> tap = shopper.Next(*shop, PlayerDataManager::PlayerData().Cash())) {
        TapAt(tap->window);
        shopper.Tapped(*tap);
        tapped.push_back(tap->slot);
      }
      Seconds(0.5);
    }
    ADD_FAILURE() << "the shop is still open";
  }
  void TapAt(const Vector2& window) {
    for (const bool down : {true, false}) {
      Input::FeedPointer(down, window);
      ui.BeginFrame();
      Frames(1);
    }
  }
  int WeaponSlot() const {
    return static_cast<int>(std::find(popup->isWeaponFlags.begin(), popup->isWeaponFlags.end(), true) -
                            popup->isWeaponFlags.begin());
  }
  int SkillsTaken() const {
    int taken = 0;
    for (int slot = 0; slot < 3; ++slot) taken += slot != WeaponSlot() && popup->unlockedFlags[slot];
    return taken;
  }

  PlayerAttackController* attack = nullptr;
  PopupMidLevelShop* popup = nullptr;
  AutoplayShopper shopper;
  std::vector<int> tapped;  // the slots tapped, kClose for the close button
};

TEST_F(AutoplayShopperTest, BuysTheWeaponFromThreeHundredCashAndTakesTheSkillsWhoseVideoPlays) {
  struct Case {
    int cash;
    bool videoReady;
    bool weapon;  // the weapon is bought
    int skills;   // skills taken
  };
  const Case cases[] = {
      {300, true, true, 2},    // the price exactly: bought, nothing left
      {299, true, false, 2},   // one short: its button is not tapped
      {1000, false, true, 0},  // no video ready: both skill slots stay open
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cash " << c.cash << (c.videoReady ? ", a video ready" : ", no video"));
    popup->inited = false;  // a new mission's goods
    shopper.Forget();
    tapped.clear();
    attack->inMapWeaponData = {0, 0};
    ads.rewardedReady = c.videoReady;
    PlayerDataManager::PlayerData().SetCash(c.cash);

    Visit();
    EXPECT_FALSE(popup->IsShowing()) << "closed by its button";
    EXPECT_EQ(game->GetMovementProtocol(), MovementProtocol::InStage);
    // Below the price the button is not even tapped (the game would refuse it too).
    EXPECT_EQ(std::ranges::count(tapped, WeaponSlot()), c.weapon ? 1 : 0);
    EXPECT_EQ(tapped.back(), AutoplayShopper::Tap::kClose);
    EXPECT_EQ(popup->unlockedFlags[WeaponSlot()], c.weapon);
    EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), c.weapon ? c.cash - 300 : c.cash);
    EXPECT_EQ(attack->inMapWeaponData[1], c.weapon ? 3 : 0);
    EXPECT_EQ(shopper.Weapon().empty(), !c.weapon) << shopper.Weapon();
    EXPECT_EQ(SkillsTaken(), c.skills);
    EXPECT_EQ(static_cast<int>(shopper.Skills().size()), c.skills);
    EXPECT_TRUE(shopper.Done());
  }
}

// The counter shows the weapon by its picture only ("WEAPON"): the bot names
// it from the picture, and the skills by their captions.
TEST_F(AutoplayShopperTest, NamesWhatItTookAsTheCounterShowsIt) {
  PlayerDataManager::PlayerData().SetCash(300);
  Visit();
  const std::string weapon = kThrowWeaponNames[static_cast<size_t>(popup->weaponIndex)];
  EXPECT_EQ(shopper.Weapon(), weapon);
  std::vector<std::string> skills;
  for (int slot = 0; slot < 3; ++slot)
    if (slot != WeaponSlot()) skills.push_back(popup->shopBtns[slot]->skillNameText->text);
  EXPECT_EQ(shopper.Skills(), skills);
}

// Opened again in the same mission (the hero touched the merchant twice),
// the shop is closed at once: no second purchase, whatever the cash now.
TEST_F(AutoplayShopperTest, ClosesAShopOpenedAgainWithoutBuying) {
  ads.rewardedReady = false;
  PlayerDataManager::PlayerData().SetCash(299);
  Visit();
  ASSERT_TRUE(shopper.Done());
  PlayerDataManager::PlayerData().SetCash(300);
  ads.rewardedReady = true;
  tapped.clear();
  Visit();
  EXPECT_EQ(tapped, std::vector<int>{AutoplayShopper::Tap::kClose});
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_FALSE(popup->unlockedFlags[WeaponSlot()]);
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 300);
  EXPECT_EQ(SkillsTaken(), 0);
}

}  // namespace
}  // namespace hb::test
