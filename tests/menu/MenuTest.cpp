// The main menu as the player meets it: the real "MainMenu" scene over the
// local services (house ads that fill after a second, analytics written to
// the test's data folder), driven by taps on its buttons.

#include "engine/audio/AudioSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "flow/FlowFixture.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MainMenuScreenSizeFitter.h"
#include "game/menu/MainMenuSkinPanelUI.h"
#include "game/menu/PopupMainMenu.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupVehicleSelection.h"
#include "game/menu/ShopManager.h"
#include "game/menu/ShopVehicle.h"
#include "game/menu/SkinManager.h"
#include "game/player/PlayerAvatar.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/CashUI.h"
#include "game/ui/FadingSceneTransition.h"
#include "game/ui/FlyingResource.h"
#include "game/ui/FlyingResourceGenerator.h"
#include "game/ui/PopupManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hb::test {
namespace {

// Odd missions from 3 to 17 offer a skin, numbered (mission - 1) / 2: mission 5 gives 2 and
// mission 17 gives 8. The other missions listed give -1.
TEST(MenuRulesTest, SkinsFollowTheMissionsThatOfferThem) {
  for (const auto& [level, skin] :
       std::vector<std::pair<int, int>>{{1, -1}, {2, -1}, {3, 1}, {4, -1}, {5, 2}, {17, 8}, {18, -1}, {19, -1}})
    EXPECT_EQ(SkinManager::GetSkinIndex(level), skin) << "mission " << level;
  // The way back is 2 * skin + 1, so skin 4 belongs to mission 9. No skin (-1) and the default
  // skin (0) have no mission and give 0.
  for (const auto& [skin, level] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {1, 3}, {4, 9}, {8, 17}})
    EXPECT_EQ(SkinManager::GetLevelIndex(skin), level) << "skin " << skin;
}

TEST(MenuRulesTest, SpendingTakesCashOnlyWhenThereIsEnough) {
  PlayerData data;
  data.SetCash(800);
  // One more than the balance is refused and leaves it whole, while the exact balance may be spent
  // down to zero.
  EXPECT_FALSE(data.Spend(801));
  EXPECT_FALSE(data.Spend(-5));  // a negative price never adds cash
  EXPECT_EQ(data.Cash(), 800);
  EXPECT_TRUE(data.Spend(800));
  EXPECT_EQ(data.Cash(), 0);
}

// Each test writes a player record, loads the menu scene from it and taps buttons by path. Results
// are read from three places: the live scene, the record in memory and the record on disk, the
// last showing whether a change was saved at once.
class MenuTest : public FlowTest {
 protected:
  MenuTest()
      : audio(engine.AddSystem(AudioSystem::Create(AudioOutput::Silent))),
        ui(engine.AddSystem(std::make_unique<UiSystem>())) {
    Screen::SetSize(1080, 1920);
    // These values are static and outlive a test, so they are reset before each one; otherwise an
    // earlier purchase or video could change the outcome.
    AdManager::RWLocation.clear();
    PopupVehicleSelection::LoadGameplayOnOpen = false;
    ResourceUI::Locked = false;
  }
  // The menu locks the counter while it runs, so the lock is released for whichever test follows.
  ~MenuTest() override { ResourceUI::Locked = false; }

  // Saves `data` and opens the menu; the first frame runs its start-up.
  void OpenMenu(PlayerData data) {
    // The record must be on disk before the scene loads, because the menu starts from it. Calling
    // this again in the same test overwrites the record and reloads the scene. A failed save ends
    // only this helper, not the calling test.
    StartServices();
    ASSERT_TRUE(SaveSystem::SavePlayer(data));
    engine.Scenes().LoadSceneNow("MainMenu");
    Frames(1);
  }
  static PlayerData Returning(int level, int cash) {
    PlayerData data;
    // Without this mark the menu would take the player for a first launch and go straight to the
    // loading screen.
    data.introComplete = true;
    data.level = level;
    data.SetCash(cash);
    return data;
  }
  // Frames until `done` holds, at most `seconds`; false when it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    // Seconds become frames at 60 a second, so 0.2 allows 12. The condition is checked before each
    // frame, so nothing runs if it already holds.
    for (long frame = 0; frame < std::lround(seconds * 60); ++frame) {
      if (done()) return true;
      Frames(1);
    }
    // Looks once more after the last frame, which the loop itself ran without checking.
    return done();
  }
  bool WaitForVideo() {
    // Five seconds leave ample room for a house ad that fills after about one.
    return RunUntil([] { return AdManager::IsRewardedVideoAvailable(); }, 5);
  }
  bool Shown(const std::string& path) {
    const Entity* entity = ActiveScene().Find(path);
    // A missing entity counts as not shown, and so does one whose parent is hidden.
    return entity != nullptr && entity->ActiveInHierarchy();
  }
  bool LookOn(int skin, const char* look) {
    const Entity* entity = ActiveScene().Find(MainMenuPaths::SkinButton(skin) + "/" + look);
    // Asks for the look's own flag, so the answer does not depend on the panel around it being
    // visible.
    return entity != nullptr && entity->ActiveSelf();
  }
  MainMenuManager& Menu() { return *MainMenuManager::Instance(); }
  template <typename T>
  T& Popup() {
    // The popup must exist in the current scene, as the result is dereferenced without a check.
    return *PopupManager::Instance()->GetPopup<T>();
  }
  // Reads the alpha of the black screen: 1 is fully black.
  float FadeAlpha() { return Menu().fadingSceneTransition->blackScreenImg->color.w; }
  int CoinsInFlight() {
    std::vector<FlyingResource*> coins;
    // Coins are counted as components below the generator, so one that has been removed from there
    // no longer counts.
    FlyingResourceGenerator::Instance()->GetEntity().GetComponentsInChildren(coins);
    return static_cast<int>(coins.size());
  }
  // Opens the shop from the main menu and lets the fade end.
  void GoToShop() {
    // Works only from the main menu, where the shop button can be tapped. The 2.1 s cover the fade
    // between the two popups.
    ASSERT_TRUE(ui.TapButton(MainMenuPaths::kShopButton));
    RunSeconds(2.1);
    ASSERT_TRUE(Popup<PopupShop>().IsShowing());
  }

  AudioSystem& audio;
  UiSystem& ui;
};

TEST_F(MenuTest, AFirstLaunchGoesStraightToTheLoadingScreenWithoutTheMenu) {
  PlayerData data;  // a new record: the intro is still to come
  OpenMenu(data);
  EXPECT_TRUE(Shown(MainMenuPaths::kLoadingPanel));
  EXPECT_FALSE(Popup<PopupMainMenu>().IsShowing());
  EXPECT_FALSE(ResourceUI::Locked);  // the counter was never set up
  // Stops just short of a second with the menu scene still loaded. The next line allows 12 more
  // frames, so the change must come between 0.95 and 1.15 s.
  RunSeconds(0.95);
  EXPECT_EQ(ActiveScene().Name(), "MainMenu");
  EXPECT_TRUE(RunUntil([this] { return ActiveScene().Name() == "Gameplay"; }, 0.2));
}

TEST_F(MenuTest, AReturningPlayerSeesTheMissionTheChosenBoatAndTheMusic) {
  PlayerData data = Returning(5, 120);
  // Boat 2 has to be owned as well as chosen. Boat 1 stays locked, so the choice is not simply the
  // next boat after the first.
  data.vehiclesUnlocked = {true, false, true, false, false, false};
  data.chosenVehicle = 2;
  OpenMenu(data);
  EXPECT_TRUE(Popup<PopupMainMenu>().IsShowing());
  EXPECT_EQ(Menu().levelText->text, "LEVEL 5");
  EXPECT_TRUE(Menu().bgMusic->IsPlaying());
  EXPECT_TRUE(ResourceUI::Locked);
  EXPECT_EQ(Popup<PopupMainMenu>().CashUi()->amountShown, 120);
  for (int i = 0; i < ShopManager::VehicleNum; ++i)
    EXPECT_EQ(Menu().VehiclePack(i)->GetEntity().ActiveSelf(), i == 2) << "boat " << i;
  EXPECT_FALSE(Menu().shopCamTransf->ActiveSelf());
  EXPECT_TRUE(Menu().waterAnim->Enabled());
}

TEST_F(MenuTest, TheShopBadgeShowsOnceANewBoatIsAffordableAndTheVideoPaysAtOnce) {
  // 799 is one short of the cheapest boat at 800, so the badge is hidden. The video's 300 brings
  // the cash to 1099 and the badge appears.
  OpenMenu(Returning(2, 799));
  EXPECT_FALSE(Shown(MainMenuPaths::kShopBadge));
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::kCashButton));
  EXPECT_TRUE(Shown(MainMenuPaths::kShopBadge));
  // Read from disk with no frame run since the tap, so the reward was saved at once; the counter
  // on screen takes longer to catch up.
  EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), 1099);
  EXPECT_EQ(AdManager::RWLocation, "main_menu_300_cash");
  RunSeconds(0.6);
  EXPECT_EQ(Popup<PopupMainMenu>().CashUi()->amountShown, 1099);
}

TEST_F(MenuTest, WithoutAVideoThe300CashButtonOnlyTaps) {
  OpenMenu(Returning(2, 799));
  // Opening the menu runs a single frame, far less than the second an ad needs to fill.
  ASSERT_FALSE(AdManager::IsRewardedVideoAvailable());  // the first video is still loading
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::kCashButton));
  EXPECT_EQ(Record().Cash(), 799);
  EXPECT_TRUE(AdManager::RWLocation.empty());
}

TEST_F(MenuTest, OnlyScreensMoreThanTwiceAsTallAsWideAreFitted) {
  struct Case {
    int height;
    bool fitted;
  };
  // With a width of 1080, a height of 2160 is exactly twice as tall and stays as it is, while 2400
  // is about 2.22 times and is fitted.
  for (const Case c : {Case{2160, false}, Case{2400, true}}) {
    // The size is set before the menu opens, because the fitting is done as the scene starts.
    Screen::SetSize(1080, c.height);
    OpenMenu(Returning(2, 0));
    const MainMenuScreenSizeFitter& fitter = *MainMenuScreenSizeFitter::Instance();
    const Transform& boats = Menu().GetTransform();
    const float boatScale = c.fitted ? 0.9f : 1.0f;
    EXPECT_FLOAT_EQ(boats.LocalScale().x, boatScale) << c.height;
    if (c.fitted) {
      EXPECT_NEAR(glm::distance(boats.Position(), Vector3(3.4f, 0, 1.45f)), 0, 1e-5f);
    }
    EXPECT_FLOAT_EQ(fitter.selectBuyBtnsRect->GetTransform().LocalScale().x, boatScale);
    EXPECT_FLOAT_EQ(fitter.skinPanelRect->GetTransform().LocalScale().y, c.fitted ? 0.85f : 1.0f);
    // The panel shrinks in height but keeps its depth at 1.
    EXPECT_FLOAT_EQ(fitter.skinPanelRect->GetTransform().LocalScale().z, 1.0f);
    EXPECT_FLOAT_EQ(fitter.playBtnRect->GetTransform().LocalScale().x, boatScale);
    // The shop button keeps its size in both cases.
    EXPECT_FLOAT_EQ(fitter.shopBtnRect->GetTransform().LocalScale().x, 1.0f);
  }
}

TEST_F(MenuTest, ThePlayButtonDrivesTheBoatOffAndTheBarTakesAtLeastASecond) {
  OpenMenu(Returning(3, 0));
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::kPlayButton));
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::kPlayButton));  // a second tap loads nothing more
  Frames(30);
  // Half a second after the tap the boat has moved more than five units along its own negative z.
  EXPECT_LT(Menu().VehiclePack(0)->movingTransf->GetTransform().LocalPosition().z, -5);
  ASSERT_TRUE(RunUntil([this] { return Shown(MainMenuPaths::kLoadingPanel); }, 1.1));
  const Image& fill = *ActiveScene().Find(MainMenuPaths::kLoadingFill)->GetComponent<Image>();
  int frames = 0;
  float last = 0;
  // The scene's name is checked before the fill is read, since the image belongs to the menu scene
  // and goes with it. The limit of 200 frames keeps a load that never ends from hanging the test.
  while (ActiveScene().Name() == "MainMenu" && frames < 200) {
    // The bar may pause but must not run backwards.
    EXPECT_GE(fill.fillAmount, last);
    last = fill.fillAmount;
    // A full bar is refused for the first 59 frames, so it cannot jump to the end and wait there.
    if (frames < 59) {
      EXPECT_LT(fill.fillAmount, 1.0f) << "frame " << frames;
    }
    Frames(1);
    ++frames;
  }
  // The scene was ready at once, yet the bar filled over a whole second.
  EXPECT_GE(frames, 60);
  EXPECT_EQ(ActiveScene().Name(), "Gameplay");
}

TEST_F(MenuTest, TheShopShowsOwnedBoatsWithSelectAndTheOthersPricedAndDimmedOutOfReach) {
  // 800 is exactly the price of boat 1, so an equal balance must count as enough while boat 2
  // stays out of reach.
  OpenMenu(Returning(2, 800));
  GoToShop();
  EXPECT_TRUE(Menu().shopCamTransf->ActiveSelf());
  EXPECT_FALSE(Menu().waterAnim->Enabled());
  EXPECT_TRUE(Shown(MainMenuPaths::SelectButton(0)));
  EXPECT_FALSE(Shown(MainMenuPaths::BuyButton(0)));
  ShopVehicle& one = *Menu().VehiclePack(1);
  ShopVehicle& two = *Menu().VehiclePack(2);
  EXPECT_FALSE(one.movingTransf->ActiveSelf());  // not owned: only its berth and price
  EXPECT_EQ(one.priceText->text, "800");
  EXPECT_EQ(one.buyBtnObj->GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_TRUE(one.handIconObj->ActiveSelf());
  EXPECT_EQ(two.buyBtnObj->GetComponent<CanvasGroup>()->alpha, ShopVehicle::inactiveAlpha);
  EXPECT_FALSE(two.handIconObj->ActiveSelf());
  // Out of reach: the tap sound and nothing else.
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::BuyButton(2)));
  EXPECT_EQ(Record().Cash(), 800);
  EXPECT_TRUE(Events("item_purchase").empty());
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::kShopBack));
  // Going back fades just as going in does, so it gets the same 2.1 s.
  RunSeconds(2.1);
  EXPECT_TRUE(Popup<PopupMainMenu>().IsShowing());
  EXPECT_FALSE(Menu().shopCamTransf->ActiveSelf());

  // On a desktop Esc (or a pad's Start) is the shop's BACK.
  GoToShop();
  // The key must lead to the same place as the BACK button tapped above.
  Tap(Key::Escape);
  RunSeconds(2.1);
  EXPECT_TRUE(Popup<PopupMainMenu>().IsShowing());
  EXPECT_FALSE(Popup<PopupShop>().IsShowing());
}

TEST_F(MenuTest, BuyingBoatOnePaysAtOnceFliesTenCoinsAndRidesIntoTheMission) {
  // 1000 less the price of 800 leaves 200, the figure expected first on disk and later on the
  // counter.
  OpenMenu(Returning(2, 1000));
  GoToShop();
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::BuyButton(1)));
  // Saved before the animation: the boat owned and 800 paid.
  const PlayerData saved = SaveSystem::LoadPlayer();
  EXPECT_EQ(saved.Cash(), 200);
  EXPECT_TRUE(saved.vehiclesUnlocked[1]);
  // The purchase raises this flag, and the selection popup lowers it again when it opens; that is
  // how the ride starts without another tap.
  EXPECT_TRUE(PopupVehicleSelection::LoadGameplayOnOpen);
  const std::vector<nlohmann::ordered_json> purchases = Events("item_purchase");
  ASSERT_EQ(purchases.size(), 1u);
  // The text is compared whole, so the names, their order and the numeric type of the cost all
  // matter.
  EXPECT_EQ(purchases[0]["params"].dump(), R"({"item_name":"boat01","cost":800})");
  // Now out of reach: boat 2's button dims (1000 would have bought nothing more either).
  EXPECT_EQ(Menu().VehiclePack(2)->buyBtnObj->GetComponent<CanvasGroup>()->alpha, ShopVehicle::inactiveAlpha);

  RunSeconds(0.6);
  EXPECT_EQ(Popup<PopupShop>().CashUi()->amountShown, 200);
  // 0.6 and 0.38 make 0.98 s since the tap. The count holds only in this narrow moment, so
  // changing either wait can break it.
  RunSeconds(0.38);  // just before the particles: every coin is out and none has landed
  EXPECT_EQ(CoinsInFlight(), PopupShop::kCoinCount);
  RunSeconds(1.0);  // the shop has given way to the zoom
  EXPECT_FALSE(Popup<PopupShop>().IsShowing());
  // The waits so far add up to 1.98 s, so this brings the clock to 3.1 s, when the screen must not
  // yet be fully black.
  RunSeconds(3.1 - 1.98);
  EXPECT_LT(FadeAlpha(), 1.0f);
  // Black 3.2 s after the tap (give or take the frames each routine's start waits).
  int frames = 0;
  // Counts the frames until black: 6 would be exactly 3.2 s, and the tolerance accepts up to 12.
  // The limit of 30 ends the loop if the fade never finishes.
  while (FadeAlpha() < 1.0f && frames < 30) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(3.1 + frames / 60.0, 3.2, 0.1);
  EXPECT_TRUE(RunUntil([this] { return Popup<PopupVehicleSelection>().IsShowing(); }, 0.1));
  EXPECT_FALSE(Popup<PopupVehicleSelection>().btnsObj->ActiveSelf());  // it plays by itself
  EXPECT_EQ(SaveSystem::LoadPlayer().chosenVehicle, 1);
  // The flag has been used up, so opening the selection later does not start a mission by itself.
  EXPECT_FALSE(PopupVehicleSelection::LoadGameplayOnOpen);
  EXPECT_TRUE(RunUntil([this] { return ActiveScene().Name() == "Gameplay"; }, 4));
  EXPECT_EQ(Record().chosenVehicle, 1);
}

TEST_F(MenuTest, ThePurchaseEventNamesBoatFiveBoat05) {
  // 20000 is exactly the price of boat 5. The number in the event's name is padded to two digits.
  PlayerData data = Returning(2, 20000);
  OpenMenu(data);
  GoToShop();
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::BuyButton(5)));
  const std::vector<nlohmann::ordered_json> purchases = Events("item_purchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["params"]["item_name"], "boat05");
  EXPECT_EQ(purchases[0]["params"]["cost"], 20000);
}

TEST_F(MenuTest, SelectingAnOwnedBoatZoomsToItsSelectionWhosePlayChoosesIt) {
  // The player has no cash, so reaching the selection shows that an owned boat costs nothing to
  // pick.
  PlayerData data = Returning(2, 0);
  data.vehiclesUnlocked = {true, true, false, false, false, false};
  OpenMenu(data);
  GoToShop();
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::SelectButton(1)));
  RunSeconds(1.05);  // the zoom is over: straight down onto the boat
  const Transform& camera = Menu().shopCamTransf->GetTransform();
  // The camera must stand at the boat's position plus a fixed offset, so the check follows the
  // boat wherever its berth lies.
  EXPECT_NEAR(glm::distance(camera.Position(),
                            Menu().VehiclePack(1)->PositionTransf().Position() + MainMenuManager::shopCameraPosition1),
              0, 1e-3f);
  RunSeconds(1.7);
  ASSERT_TRUE(Popup<PopupVehicleSelection>().IsShowing());
  // Unlike after a purchase, the buttons show and the player has to press PLAY.
  EXPECT_TRUE(Popup<PopupVehicleSelection>().btnsObj->ActiveSelf());
  EXPECT_EQ(Record().chosenVehicle, 0);  // looking is not choosing
  RunSeconds(1.1);
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::kSelectionPlay));
  // The choice is saved by PLAY itself, before the mission loads.
  EXPECT_EQ(SaveSystem::LoadPlayer().chosenVehicle, 1);
  EXPECT_TRUE(RunUntil([this] { return ActiveScene().Name() == "Gameplay"; }, 3));
}

TEST_F(MenuTest, AShortOwnershipListIsExtendedAndSavedTheFirstTimeTheShopAsks) {
  PlayerData data = Returning(2, 0);
  data.vehiclesUnlocked = {true, false};  // written before there were six boats
  OpenMenu(data);
  GoToShop();
  const PlayerData saved = SaveSystem::LoadPlayer();
  // The list grows from two entries to one for each boat, and the added ones must be locked, so
  // nobody is given a boat.
  ASSERT_EQ(saved.vehiclesUnlocked.Count(), ShopManager::VehicleNum);
  for (int i = 1; i < ShopManager::VehicleNum; ++i) EXPECT_FALSE(saved.vehiclesUnlocked[i]) << i;
}

TEST_F(MenuTest, ARecordRedirectedToTheShopOpensThereOnce) {
  PlayerData data = Returning(2, 0);
  data.redirectToShop = true;
  OpenMenu(data);
  EXPECT_TRUE(Popup<PopupShop>().IsShowing());
  EXPECT_FALSE(Popup<PopupMainMenu>().IsShowing());
  // The mark is cleared on disk when it is used, which is what limits the redirect to one opening.
  EXPECT_FALSE(SaveSystem::LoadPlayer().redirectToShop);
  // Loads the scene directly, because OpenMenu would save data again with the mark still set.
  engine.Scenes().LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_TRUE(Popup<PopupMainMenu>().IsShowing());
}

TEST_F(MenuTest, ANewRecordOwnsOnlyTheDefaultSkinAndLevelFourOffersNinjaForAVideo) {
  struct Case {
    int level;
    // The index is the skin number and the text names the child of its button that must be active.
    std::vector<const char*> looks;  // per skin
  };
  // Mission 3 offers skin 1 and mission 5 offers skin 2, so levels 4 and 6 each lie one past an
  // offer: one skin is up for a video at level 4 and two at level 6.
  const Case cases[] = {
      {1, {"Owned", "Locked", "Locked", "Locked", "Locked", "Locked", "Locked", "Locked", "Locked"}},
      {4, {"Owned", "Video", "Locked", "Locked", "Locked", "Locked", "Locked", "Locked", "Locked"}},
      {6, {"Owned", "Video", "Video", "Locked", "Locked", "Locked", "Locked", "Locked", "Locked"}},
  };
  for (const Case& c : cases) {
    OpenMenu(Returning(c.level, 0));
    for (int skin = 0; skin < kSkinCount; ++skin)
      EXPECT_TRUE(LookOn(skin, c.looks[skin])) << "level " << c.level << " skin " << skin;
    EXPECT_TRUE(LookOn(0, "Selected"));
    EXPECT_FALSE(LookOn(1, "Selected"));
  }
}

TEST_F(MenuTest, ALockedSkinOnlyTapsAndAnOwnedOneIsWornAndSaved) {
  PlayerData data = Returning(2, 0);
  // Skin 4 is unlocked in the record itself, although level 2 offers none, so wearing a skin
  // depends on owning it and not on the level.
  data.UnlockSkin(4);
  OpenMenu(data);
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::SkinButton(2)));  // locked
  EXPECT_EQ(Record().equippedSkin, 0);
  EXPECT_FALSE(Record().isSkinUnlocked(2));
  EXPECT_TRUE(LookOn(2, "Locked"));
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::SkinButton(4)));  // owned
  EXPECT_EQ(SaveSystem::LoadPlayer().equippedSkin, 4);
  EXPECT_TRUE(LookOn(4, "Selected"));
  EXPECT_FALSE(LookOn(0, "Selected"));
  // The figure on the boat must change too, not just the record and the button.
  EXPECT_EQ(Menu().VehiclePack(0)->avatar->CurrentSkinIndex, 4);
}

TEST_F(MenuTest, ASkinUnlockedForAVideoIsWornAtOnce) {
  OpenMenu(Returning(4, 0));
  // The tap lands and returns true, but with no video ready the skin keeps its offer.
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::SkinButton(1)));  // no video ready yet: nothing
  EXPECT_TRUE(LookOn(1, "Video"));
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::SkinButton(1)));
  const PlayerData saved = SaveSystem::LoadPlayer();
  EXPECT_EQ(saved.equippedSkin, 1);
  // The copy gives isSkinUnlocked a record that is not const.
  EXPECT_TRUE(PlayerData(saved).isSkinUnlocked(1));
  EXPECT_TRUE(LookOn(1, "Owned"));
  EXPECT_TRUE(LookOn(1, "Selected"));
  EXPECT_EQ(AdManager::RWLocation, "main_menu_skin_1");
  EXPECT_EQ(Menu().VehiclePack(0)->avatar->CurrentSkinIndex, 1);
}

TEST_F(MenuTest, TheDeveloperKeyRGivesTenThousandCashOnlyWithTheDeveloperKeys) {
  for (const bool dev : {false, true}) {
    // The switch is set before the menu opens. Each pass starts again from 5 cash, so the expected
    // 10005 owes nothing to the pass before.
    DeveloperMode::keysEnabled = dev;
    OpenMenu(Returning(2, 5));
    Tap(Key::R);
    EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), dev ? 10005 : 5) << dev;
    // The counter follows the record with a short delay, so it is read only after 0.6 s.
    RunSeconds(0.6);
    EXPECT_EQ(Popup<PopupMainMenu>().CashUi()->amountShown, dev ? 10005 : 5);
  }
}

}  // namespace
}  // namespace hb::test
