/*
 * Checks that the menu's music and button click play although the player's sound and music
 * settings are off. The fixture adds a silent audio system and stores those settings before a test
 * creates the manager in the active scene.
 */
#include "game/menu/MainMenuSoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/PlayerDataManager.h"
#include "game/ui/SoundManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

// The menu with every setting off: it must not care.
class MainMenuSoundManagerTest : public test::EngineTest {
 protected:
  MainMenuSoundManagerTest() {
    engine.AddSystem(AudioSystem::Create(AudioOutput::Silent));
    PlayerData settings;
    settings.soundOn = false;
    settings.musicOn = false;
    PlayerDataManager::SetPlayerData(settings);
  }
};

TEST_F(MainMenuSoundManagerTest, MusicLoopsFromTheStartWhateverTheSettings) {
  MainMenuSoundManager& manager = MainMenuSoundManager::Create(ActiveScene());
  ASSERT_TRUE(manager.bgMusic);
  ASSERT_NE(manager.bgMusic->clip, nullptr);
  EXPECT_TRUE(manager.bgMusic->clip->Name().ends_with("sounds/music_menu.ogg"));
  Frames(1);
  EXPECT_TRUE(manager.bgMusic->IsPlaying());
  EXPECT_TRUE(manager.bgMusic->loop);
  EXPECT_EQ(manager.bgMusic->volume, 1);
  // Counts 60 frames to a second: a 10 s clip would run for 605 frames, five past its end, where a
  // source that did not loop would have stopped.
  Frames(static_cast<long>(manager.bgMusic->clip->Length() * 60) + 5);
  EXPECT_TRUE(manager.bgMusic->IsPlaying()) << "loops past its first pass";
}

TEST_F(MainMenuSoundManagerTest, TapClicksWithSoundOffWhileGameplayCuesStaySilent) {
  MainMenuSoundManager::PlayButtonTapSound();  // no manager yet: nothing
  MainMenuSoundManager& manager = MainMenuSoundManager::Create(ActiveScene());
  ASSERT_TRUE(manager.buttonTapSound);
  EXPECT_TRUE(manager.buttonTapSound->clip->Name().ends_with("sounds/button_tap.wav"));
  // With sound on, the setting cannot be what keeps the gameplay cue quiet. It goes off again
  // below, so the menu's click is seen to ignore it.
  PlayerDataManager::PlayerData().soundOn = true;
  SoundManager::PlayButtonTapSound();  // the Gameplay manager is not in this scene
  EXPECT_FALSE(manager.buttonTapSound->IsPlaying());

  PlayerDataManager::PlayerData().soundOn = false;
  MainMenuSoundManager::PlayButtonTapSound();
  EXPECT_TRUE(manager.buttonTapSound->IsPlaying());
}

}  // namespace
}  // namespace hb
