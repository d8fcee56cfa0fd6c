// The merchant's shop as the Gameplay scene holds it: the popup from its
// builder under "Canvas", opened by the hero's touch, over the game flow,
// the hero (with his attack controller) and scripted ads and analytics.

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "game/core/GameEvents.h"
#include "game/merchant/GameplayScreenSizeFitter.h"
#include "game/merchant/MerchantPopup.h"
#include "game/merchant/MidLevelShopButton.h"
#include "game/merchant/MidLevelShopManager.h"
#include "game/merchant/PopupMidLevelShop.h"
#include "game/player/PlayerAttackController.h"
#include "game/popups/PopupPrefabs.h"
#include "game/ui/CashUI.h"
#include "losspause/LossPauseFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace hb::test {
namespace {

using State = MidLevelShopButton::ButtonState;

// The draw is fed from a script instead of a random source, so each result can be worked out by
// hand. In the first case the weapon takes slot 2 and slots 0 and 1 both draw skill 3; slot 1 then
// moves on to 3 + 1 = 4, which is past the last of four skills and wraps to 0.
TEST(MerchantDrawTest, ARepeatedSkillGivesWayToTheNextWrappingPastTheLast) {
  struct Case {
    std::deque<int> draws;  // weapon slot, weapon, then one skill per skill slot
    // The entry at the weapon's own slot is a filler; the loop below skips it.
    std::array<int32_t, 3> skills;
    int weaponSlot;
  };
  const Case cases[] = {
      {{2, 1, 3, 3}, {3, 0, 0}, 2},  // the last skill twice: the second wraps to the first
      {{0, 4, 1, 1}, {0, 1, 2}, 0},  // twice in the middle: the next one
      {{1, 0, 0, 2}, {0, 0, 2}, 1},  // no repeat: as drawn
  };
  for (const Case& c : cases) {
    // The script is popped from a copy, because c.draws[1] is still needed below as the expected
    // weapon.
    std::deque<int> draws = c.draws;
    std::vector<std::pair<int, int>> ranges;
    const MerchantGoods goods = DrawMerchantGoods(4, 6, [&](int min, int max) {
      ranges.emplace_back(min, max);
      const int value = draws.front();
      draws.pop_front();
      return value;
    });
    EXPECT_EQ(goods.weaponSlot, c.weaponSlot);
    EXPECT_EQ(goods.weaponIndex, c.draws[1]);
    for (int slot = 0; slot < 3; ++slot)
      if (slot != c.weaponSlot) {
        EXPECT_EQ(goods.skillIndices[slot], c.skills[slot]) << "slot " << slot;
      }
    // The upper bounds equal the counts (3 slots, 6 weapons, 4 skills), so they are exclusive. The
    // second skill is drawn from the full range too: a repeat is settled by stepping on, not by
    // drawing again, which keeps it at four draws in this fixed order.
    const std::vector<std::pair<int, int>> expected{{0, 3}, {0, 6}, {0, 4}, {0, 4}};
    EXPECT_EQ(ranges, expected);
  }
}

// Adds the merchant's parts to the scene of the base fixture and drives them as a player would:
// Touch publishes the event that opens the shop, Tap presses a button by its path, and the helpers
// read the outcome from the popup, the hero and the recorded ads and analytics. Goods are drawn at
// random here, so tests ask WeaponSlot and SkillSlot where things landed instead of assuming a
// slot.
class MerchantTest : public LossPauseTest {
 protected:
  MerchantTest() {
    attack = &hero->GetEntity().AddComponent<PlayerAttackController>();
    Entity& shopEntity = ActiveScene().CreateEntity("MidLevelShopManager");
    shop = &shopEntity.AddComponent<MidLevelShopManager>();
    shop->shopSkills = AuthoredShopSkills();
    shop->shopSkills.resize(4);  // exactly four, so repeats are likely and must wrap
    shop->shopWeapons = AuthoredShopWeapons();
    popup = &BuildPopupMidLevelShop(*canvas, nullptr);
    cash = &BuildCashUI(*canvas);
    popup->cashUI = cash;
    popups->popups = {popup};
    // The lock is static and outlives a test, so it is cleared both here and in the destructor; a
    // test that ends with the shop open would otherwise leave it set for the next one.
    ResourceUI::Locked = false;
    // The lists and pointers are filled in before the scene starts, so that they are in place when
    // the components first run. InStage is set last, as the phase the tests expect to get back
    // when the shop closes.
    StartScene();
    game->SetMovementProtocol(MovementProtocol::InStage);
  }
  ~MerchantTest() override { ResourceUI::Locked = false; }

  // The hero touches the merchant and the panel grows in.
  void Touch() {
    Publish(*game, MerchantTouched{});
    // Long enough for the panel to finish growing: the opening test reads a scale of exactly 1
    // right after this.
    Seconds(1.1);
  }
  void CloseAndSettle() {
    // A failed ASSERT leaves this helper only; the calling test goes on with the failure recorded.
    ASSERT_TRUE(Tap(MerchantPaths::kCloseButton));
    Seconds(0.7);
  }
  int WeaponSlot() const {
    for (int slot = 0; slot < 3; ++slot)
      if (popup->isWeaponFlags[slot]) return slot;
    // No slot is flagged, for example before the first touch. The result must not be used as an
    // index then.
    return -1;
  }
  // The first slot that does not hold the weapon: 1 when the weapon is in slot 0, otherwise 0.
  int SkillSlot() const { return WeaponSlot() == 0 ? 1 : 0; }
  std::string SlotPath(int slot, const char* control) const {
    return MerchantPaths::kSlot + std::to_string(slot) + control;
  }
  State StateOf(int slot) const { return popup->shopBtns[slot]->State(); }
  // The one "power_up_click" event's texts: consumed_rw, consumed_money, not_consumed.
  std::array<std::string, 3> Report() const {
    // A parameter that the event lacks stays an empty text here, the same as one sent empty.
    std::array<std::string, 3> texts;
    int count = 0;
    for (const auto& event : analytics.events) {
      if (event.name != "power_up_click") continue;
      ++count;
      for (const EventParameter& p : event.parameters) {
        const int i = p.name == "consumed_rw" ? 0 : p.name == "consumed_money" ? 1 : p.name == "not_consumed" ? 2 : -1;
        if (i >= 0) texts[i] = std::get<std::string>(p.value);
      }
    }
    // The count covers every event recorded so far, so a test that closes the shop more than once
    // has to clear analytics.events between rounds.
    EXPECT_EQ(count, 1);
    return texts;
  }

  PlayerAttackController* attack = nullptr;
  MidLevelShopManager* shop = nullptr;
  PopupMidLevelShop* popup = nullptr;
  CashUI* cash = nullptr;
};

TEST_F(MerchantTest, TheTouchOpensTheShopHoldingTheHeroAndTheCounterUntilClosed) {
  EXPECT_FALSE(popup->IsShowing()) << "hidden until the merchant is met";
  Touch();
  ASSERT_TRUE(popup->IsShowing());
  EXPECT_EQ(game->GetMovementProtocol(), MovementProtocol::InStasis);
  EXPECT_TRUE(ResourceUI::Locked);
  EXPECT_EQ(popup->panelRect->GetTransform().LocalScale().x, 1) << "grown in";
  // The authored colour holds bytes from 0 to 255 and the image floats from 0 to 1, hence the
  // division.
  EXPECT_EQ(popup->bgImg->color.w, popup->bgColor[3] / 255.0f);

  Touch();  // touched again while open: the phase kept is still the one before
  ASSERT_TRUE(Tap(MerchantPaths::kCloseButton));
  EXPECT_EQ(game->GetMovementProtocol(), MovementProtocol::InStage) << "free at once";
  EXPECT_FALSE(ResourceUI::Locked);
  // The result is ignored on purpose, since the tap may or may not land while the panel shrinks.
  // What matters is that it causes no second report and does not disturb the phase already
  // restored.
  Tap(MerchantPaths::kCloseButton);  // a second tap on the shrinking panel
  Seconds(0.7);
  Report();  // exactly one report
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(popup->panelRect->GetTransform().LocalScale().x, 0);
  EXPECT_EQ(popup->bgImg->color.w, 0);
  EXPECT_EQ(game->GetMovementProtocol(), MovementProtocol::InStage);
}

TEST_F(MerchantTest, TheGoodsAreDrawnOnceAMissionAndKeptWithTheirTakenMarks) {
  // Enough for the weapon bought further down; with too little cash its slot would not end up as
  // taken.
  PlayerDataManager::PlayerData().SetCash(1000);
  Touch();
  const int weapon = WeaponSlot();
  // Fatal, because the slot is used as an index from here on.
  ASSERT_GE(weapon, 0);
  EXPECT_EQ(std::count(popup->isWeaponFlags.begin(), popup->isWeaponFlags.end(), true), 1);
  std::vector<int32_t> skills;
  for (int slot = 0; slot < 3; ++slot) {
    if (slot == weapon) continue;
    skills.push_back(popup->skillIndices[slot]);
    EXPECT_EQ(popup->shopBtns[slot]->skillNameText->text, shop->shopSkills[popup->skillIndices[slot]].NameString());
    EXPECT_EQ(StateOf(slot), State::WatchAd);
  }
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_NE(skills[0], skills[1]);
  EXPECT_EQ(popup->shopBtns[weapon]->skillNameText->text, "WEAPON");
  EXPECT_EQ(popup->shopBtns[weapon]->skillNameText->color, MidLevelShopButton::weaponTextColor);
  EXPECT_EQ(popup->shopBtns[weapon]->descriptionText2->text, "Throw Weapon");
  ASSERT_TRUE(Tap(SlotPath(weapon, MerchantPaths::kPurchaseButton).c_str()));
  CloseAndSettle();

  // Copies, not references, so that the second touch cannot change what it is compared with.
  const auto flags = popup->isWeaponFlags;
  const auto indices = popup->skillIndices;
  Touch();
  EXPECT_EQ(popup->isWeaponFlags, flags);
  EXPECT_EQ(popup->skillIndices, indices);
  EXPECT_EQ(StateOf(weapon), State::AlreadyPurchased);
}

TEST_F(MerchantTest, TheWeaponCostsThreeHundredAndGivesThreeThrowsOnce) {
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  // One short of the price: the tap lands, but cash, slot and throws must all stay as they were.
  data.SetCash(299);
  Touch();
  const int slot = WeaponSlot();
  const std::string buy = SlotPath(slot, MerchantPaths::kPurchaseButton);
  ASSERT_TRUE(Tap(buy.c_str()));
  EXPECT_EQ(data.Cash(), 299);
  EXPECT_EQ(StateOf(slot), State::Purchase) << "still open";
  EXPECT_EQ(attack->inMapWeaponData[1], 0);

  data.SetCash(300);
  ASSERT_TRUE(Tap(buy.c_str()));
  EXPECT_EQ(data.Cash(), 0);
  // The pair holds the weapon's index first and the throws left second.
  EXPECT_EQ(attack->inMapWeaponData, (std::array<int32_t, 2>{popup->weaponIndex, 3}));
  EXPECT_EQ(StateOf(slot), State::AlreadyPurchased);
  EXPECT_TRUE(popup->shopBtns[slot]->purchasedTextObj->ActiveSelf());
  EXPECT_FALSE(popup->shopBtns[slot]->purchaseBtnObj->ActiveSelf());
  // The counter is given a second to reach the new amount before it is read.
  Seconds(1);
  EXPECT_EQ(cash->amountShown, 0) << "the counter shows the new amount";

  data.SetCash(500);
  // Called directly because the purchase button is hidden by now and cannot be tapped. The 500
  // would cover the price again, so only the taken mark can stop a second charge.
  popup->Unlock(slot);
  EXPECT_EQ(data.Cash(), 500) << "a second tap takes nothing";
}

TEST_F(MerchantTest, ASkillNeedsAReadyVideoAndIsGivenAtOnce) {
  Touch();
  const int slot = SkillSlot();
  const std::string tap = SlotPath(slot, MerchantPaths::kAdButton);
  // With no video ready, the tap must leave the slot on offer, show nothing and give the hero none
  // of the four effects.
  ads.rewardedReady = false;
  ASSERT_TRUE(Tap(tap.c_str()));
  EXPECT_EQ(StateOf(slot), State::WatchAd);
  EXPECT_TRUE(ads.shows.empty());
  EXPECT_FALSE(hero->InvisibleWhenStandingStill || hero->BulletBlockCount() > 0 || hero->Stonks() || hero->Lives() > 1);

  ads.rewardedReady = true;
  ASSERT_TRUE(Tap(tap.c_str()));
  EXPECT_EQ(StateOf(slot), State::AlreadyPurchased) << "taken whatever the video's outcome";
  ASSERT_EQ(ads.shows.size(), 1u);
  EXPECT_EQ(ads.shows[0].format, AdFormat::Rewarded);
  const Skill skill = shop->shopSkills[popup->skillIndices[slot]].SkillName();
  // Indexed by the value of Skill, as is the given array below, so both must keep the order of
  // that enum. The goods are random, so one run checks whichever skill landed in the slot.
  const char* names[] = {"invisibility", "armor", "moneyx3", "revive"};
  EXPECT_EQ(AdManager::RWLocation, std::string("unlock_skill_") + names[static_cast<int>(skill)] + "_4_3");
  const bool given[] = {hero->InvisibleWhenStandingStill, hero->BulletBlockCount() == 2, hero->Stonks(),
                        hero->Lives() == 2};
  EXPECT_TRUE(given[static_cast<int>(skill)]);
}

TEST_F(MerchantTest, TheReportNamesTheGoodsByOutcomeInSlotOrder) {
  struct Case {
    std::vector<int> taken;
    std::array<std::string, 3> texts;  // consumed_rw, consumed_money, not_consumed
  };
  // Armor, revive and the meat, slot 0 to 2.
  const Case cases[] = {
      {{0}, {"armor", "", "revive_meat"}},
      {{0, 1, 2}, {"armor_revive", "meat", ""}},
      {{}, {"", "", "armor_revive_meat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[2]);
    analytics.events.clear();
    PlayerDataManager::PlayerData().SetCash(300);
    Touch();
    // Known goods replace the drawn ones after the shop has opened: skills 1 and 3 are armor and
    // revive, and weapon 2 is the meat. The 0 in skillIndices belongs to the weapon's slot and
    // names no skill. The taken marks are cleared because they last from one opening to the next,
    // and the cash is reset to 300 each round so that the weapon can be bought again.
    popup->isWeaponFlags = {false, false, true};
    popup->skillIndices = {1, 3, 0};
    popup->weaponIndex = 2;
    popup->unlockedFlags = {false, false, false};
    for (int slot : c.taken) popup->Unlock(slot);
    CloseAndSettle();
    EXPECT_EQ(Report(), c.texts);
  }
}

TEST_F(MerchantTest, AMisconfiguredSkillListIsLoggedAndOpensNothing) {
  struct Case {
    std::vector<Skill> skills;
    const char* error;
  };
  // The first list has enough skills but the wrong one in front. The second starts correctly but
  // has three entries, which is refused although just two skills go on show.
  const Case cases[] = {
      {{Skill::Armor, Skill::Invisibility, Skill::MoneyX3, Skill::Revive},
       "Invisibility must be listed as the 1st skill"},
      {{Skill::Invisibility, Skill::Armor, Skill::MoneyX3}, "Too few skills available"},
  };
  const std::vector<ShopSkill> authored = AuthoredShopSkills();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    shop->shopSkills.clear();
    // Picks each entry by the value of Skill, which relies on the authored list following the
    // order of that enum.
    for (Skill skill : c.skills) shop->shopSkills.push_back(authored[static_cast<int>(skill)]);
    LogCapture log;
    Touch();
    bool logged = false;
    for (const auto& line : log.Lines()) logged |= line.level == LogLevel::Error && line.text == c.error;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(game->GetMovementProtocol(), MovementProtocol::InStage) << "the hero is not held by a shop not shown";
    EXPECT_FALSE(ResourceUI::Locked);
  }
}

TEST_F(MerchantTest, ThePanelIsDrawnSmallerOnlyOnScreensMoreThanTwiceAsTallAsWide) {
  RectTransform* sizeControl = ActiveScene().Find(MerchantPaths::kSizeControl)->GetComponent<RectTransform>();
  // At a width of 1080 the limit is a height of 2160. 2340 / 1080 is about 2.17 and shrinks the
  // panel to 0.85, while 2160 / 1080 is exactly 2 and leaves it at 1.
  for (const auto& [height, scale] : {std::pair{2340, 0.85f}, std::pair{2160, 1.0f}}) {
    SCOPED_TRACE(height);
    // Undoes the scale of the previous round; without this the second case would start at 0.85 and
    // prove nothing about the fitter.
    sizeControl->GetTransform().SetLocalScale(Vector3(1));
    Screen::SetSize(1080, height);
    Entity& entity = ActiveScene().CreateEntity("Fitter");
    // The target is assigned after the component is added, so the fitter can read it no earlier
    // than the frame run below.
    entity.AddComponent<GameplayScreenSizeFitter>().midLevelShopSizeControlRect = sizeControl;
    Frames(1);
    EXPECT_EQ(sizeControl->GetTransform().LocalScale(), Vector3(scale));
    ActiveScene().Destroy(entity);
    Frames(1);
  }
}

}  // namespace
}  // namespace hb::test
