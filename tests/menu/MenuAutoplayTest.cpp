// The autoplay bot's pass through the real main menu, by taps only: it
// unlocks the skins offered for a video, buys the cheapest boat within its
// cash and lets the purchase ride into the mission.

#include "app/autoplay/AutoplayBot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "flow/FlowFixture.h"
#include "game/menu/PopupVehicleSelection.h"
#include "game/ui/ResourceUI.h"

#include <gtest/gtest.h>

namespace hb::test {
namespace {

class MenuAutoplayTest : public FlowTest {
 protected:
  // The bot feeds its finger before the interface reads it, as in the program.
  MenuAutoplayTest()
      : bot(engine.AddSystem(std::make_unique<AutoplayBot>(AutoplaySettings{}))),
        ui(engine.AddSystem(std::make_unique<UiSystem>())),
        audio(engine.AddSystem(AudioSystem::Create(AudioOutput::Silent))) {
    Screen::SetSize(1080, 1920);
    PopupVehicleSelection::LoadGameplayOnOpen = false;
  }
  ~MenuAutoplayTest() override { ResourceUI::Locked = false; }

  // Runs from the menu of `data` until a mission has started (at most a minute).
  bool PlayFromTheMenu(const PlayerData& data) {
    StartServices();
    EXPECT_TRUE(SaveSystem::SavePlayer(data));
    engine.Scenes().LoadSceneNow("MainMenu");
    for (int frame = 0; frame < 60 * 60; ++frame) {
      Frames(1);
      if (ActiveScene().Name() == "Gameplay") return true;
    }
    return false;
  }

  AutoplayBot& bot;
  UiSystem& ui;
  AudioSystem& audio;
};

TEST_F(MenuAutoplayTest, UnlocksTheOfferedSkinsBuysTheCheapestBoatAndRidesIntoTheMission) {
  PlayerData data;
  data.introComplete = true;
  data.level = 6;  // Ninja and Joker are offered for a video
  data.SetCash(1000);
  LogCapture log;
  ASSERT_TRUE(PlayFromTheMenu(data));
  PlayerData saved = SaveSystem::LoadPlayer();
  EXPECT_TRUE(saved.isSkinUnlocked(1));
  EXPECT_TRUE(saved.isSkinUnlocked(2));
  EXPECT_FALSE(saved.isSkinUnlocked(3));
  EXPECT_EQ(saved.equippedSkin, 2);  // the newest
  EXPECT_TRUE(saved.vehiclesUnlocked[1]);
  EXPECT_FALSE(saved.vehiclesUnlocked[2]);
  EXPECT_EQ(saved.chosenVehicle, 1);
  EXPECT_EQ(saved.Cash(), 200);
  ASSERT_EQ(Events("item_purchase").size(), 1u);
  EXPECT_TRUE(log.Contains("autoplay: main menu: unlocked Ninja, Joker for videos, wearing Joker; bought boat 1"));
}

TEST_F(MenuAutoplayTest, WithNothingToBuyItTapsPlayAndKeepsTheRecord) {
  PlayerData data;
  data.introComplete = true;
  data.level = 2;  // no skin offered yet
  data.SetCash(700);
  LogCapture log;
  ASSERT_TRUE(PlayFromTheMenu(data));
  const PlayerData saved = SaveSystem::LoadPlayer();
  EXPECT_EQ(saved.Cash(), 700);
  EXPECT_EQ(saved.chosenVehicle, 0);
  EXPECT_TRUE(Events("item_purchase").empty());
  EXPECT_TRUE(log.Contains("autoplay: main menu: no skin unlocked, wearing Default; tapped PLAY"));
}

}  // namespace
}  // namespace hb::test
