#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "flow/FlowFixture.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/SceneLoading.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::FlowTest;

TEST(LoadingFill, FollowsWhicheverOfTheLoadAndTheMinimumTimeIsBehind) {
  struct Case {
    float progress, elapsed, minTime, fill;
  };
  for (const Case& c : {Case{0.9f, 0.5f, 1, 0.5f}, Case{0.45f, 1, 1, 0.5f}, Case{0.9f, 3, 1, 1}, Case{0, 0, 1, 0},
                        Case{0.9f, 0.25f, 2, 0.125f}, Case{0.9f, 0, 0, 1}, Case{0.3f, 0, 0, 1.0f / 3}})
    EXPECT_NEAR(LoadingFill(c.progress, c.elapsed, c.minTime), c.fill, 1e-6f)
        << c.progress << " " << c.elapsed << " " << c.minTime;
}

class SceneLoadTest : public FlowTest {
 protected:
  // Frames run from `start` until the scene was loaded again (or `limit`);
  // records the loading bar's fill at the end of every frame before that.
  int FramesUntilLoaded(int limit, std::vector<float>& fills) {
    const int loads = engine.Scenes().LoadCount();
    Ref<Image> fill(ActiveScene().Find(GameplayPaths::kLoadingFill)->GetComponent<Image>());
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      if (engine.Scenes().LoadCount() != loads) return frame;
      fills.push_back(fill->fillAmount);
    }
    return -1;
  }
};

TEST_F(SceneLoadTest, TheReloadAfterVictoryKeepsTheLoadingBarUpForASecond) {
  StartGameplay(1);
  Record().level = 2;  // as the victory popup leaves it
  Game().OnPopupLevelRewardClosed();
  EXPECT_EQ(SaveSystem::LoadPlayer().level, 2);
  Entity& panel = *ActiveScene().Find(GameplayPaths::kLoadingPanel);
  Frames(149);
  EXPECT_FALSE(panel.ActiveSelf());
  Frames(1);  // 2.5 s after the popup closed
  EXPECT_TRUE(panel.ActiveSelf());

  std::vector<float> fills;
  const int frames = FramesUntilLoaded(200, fills);
  // The load starts 0.2 s (12 frames) after the panel shows and is ready one
  // frame later, yet the bar takes a whole second to fill and the scene waits
  // for it: it activates on the 60th frame after the load began.
  EXPECT_EQ(frames, 72);
  ASSERT_EQ(fills.size(), 71u);
  for (size_t i = 0; i < fills.size(); ++i) {
    EXPECT_LT(fills[i], 1.0f) << "frame " << i;
    if (i > 0) {
      EXPECT_LE(fills[i - 1], fills[i]);
    }
  }
  EXPECT_NEAR(fills[11 + 30], 0.5f, 1e-4f);
  EXPECT_NEAR(fills.back(), 59.0f / 60, 1e-4f);
  EXPECT_EQ(GameManager::Instance()->Level(), 2);
  EXPECT_TRUE(AdManager::FSLocation.empty());  // no end-game interstitial by default
}

TEST_F(SceneLoadTest, TheEndGameInterstitialIsAskedForBeforeTheReload) {
  StartGameplay(4);
  GameManager::hasEndgameFS = true;
  Record().level = 5;
  Record().stage = 1;
  Game().OnPopupLevelRewardClosed();
  RunSeconds(2.6);
  EXPECT_EQ(AdManager::FSLocation, "load_mission_5_1");
}

TEST_F(SceneLoadTest, TheMainMenuLoadSavesAndNamesItsInterstitial) {
  StartGameplay(3);
  GameManager::hasEndgameFS = true;
  Record().SetCash(77);
  Game().LoadMainMenuAsync(0, 2);
  EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), 77);
  Frames(1);
  EXPECT_EQ(AdManager::FSLocation, "load_main_menu_3_1");
  RunSeconds(2.1);  // 0.2 s before the load, then at least 2 s of the bar
  EXPECT_EQ(ActiveScene().Name(), "Gameplay");
  RunSeconds(0.2);
  EXPECT_EQ(ActiveScene().Name(), "MainMenu");
}

TEST_F(SceneLoadTest, TheRemoteParameterSwitchesTheEndGameInterstitialOn) {
  StartGameplay(1);
  EXPECT_FALSE(GameManager::hasEndgameFS);
  remoteConfig = R"({"has_endgame_fs": 1})";
  ASSERT_TRUE(GlobalData::cache.count("Services"));
  // A fresh run of the services publishes the fetched value.
  GlobalData::cache.clear();
  RemoteConfigManager::dataFetched = false;
  SDKManager::instance.Reset();
  servicesStarted = false;
  StartServices();
  engine.Scenes().LoadSceneNow("Gameplay");
  Frames(1);
  EXPECT_TRUE(GameManager::hasEndgameFS);
}

TEST_F(SceneLoadTest, AFirstLaunchGoesFromTheMenuStraightIntoTheIntro) {
  StartServices();
  SaveRecord(1, false);
  engine.Scenes().LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_TRUE(ActiveScene().Find(MainMenuPaths::kLoadingPanel)->ActiveSelf());
  EXPECT_FALSE(ActiveScene().Find(MainMenuPaths::kMenu)->ActiveSelf());
  RunSeconds(1);
  EXPECT_EQ(ActiveScene().Name(), "MainMenu");
  Frames(2);
  EXPECT_EQ(ActiveScene().Name(), "Gameplay");
  Frames(1);
  EXPECT_EQ(Game().GetMovementProtocol(), MovementProtocol::InStasis);  // the intro
}

TEST_F(SceneLoadTest, AReturningPlayerSeesTheNextMissionAndPlays) {
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
  StartServices();
  SaveRecord(3);
  engine.Scenes().LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_TRUE(ActiveScene().Find(MainMenuPaths::kMenu)->ActiveSelf());
  EXPECT_EQ(ActiveScene().Find(MainMenuPaths::kLevelLabel)->GetComponent<Text>()->text, "LEVEL 3");
  ASSERT_TRUE(ui.TapButton(MainMenuPaths::kPlayButton));
  // The boat drives off for a second, then the bar shows for at least one more.
  RunSeconds(0.9);
  EXPECT_FALSE(ActiveScene().Find(MainMenuPaths::kLoadingPanel)->ActiveSelf());
  RunSeconds(1);
  EXPECT_TRUE(ActiveScene().Find(MainMenuPaths::kLoadingPanel)->ActiveSelf());
  EXPECT_EQ(ActiveScene().Name(), "MainMenu");
  RunSeconds(0.2);
  EXPECT_EQ(ActiveScene().Name(), "Gameplay");
}

}  // namespace
}  // namespace hb
