/*
 * Drives the pause popup's switches, its resume button and its way back to the main menu, checking
 * what shows, what sounds and what reaches the disk. The fixture puts the popup in the manager's
 * list before the scene starts; most tests then call InitSettings to bring the switches in line
 * with the player record, open the popup and tap. Music, sound and vibration are kept in the
 * player record, while the color-blind switch has its own settings file. Saved reloads the record
 * from disk, so a change that was not written would be lost and noticed.
 */
#include "LossPauseFixture.h"

#include "engine/core/DataFiles.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/security/ConeColors.h"
#include "game/security/SecurityPrefabs.h"

#include <gtest/gtest.h>

#include <string>

namespace hb::test {
namespace {

using namespace LossPausePaths;

// As the list is filled before StartScene, the popup is known to the manager during start-up. The
// pause pointer does not own it.
class PopupPauseTest : public LossPauseTest {
 protected:
  PopupPauseTest() : pause(&BuildPopupPause(*canvas)) {
    popups->popups = {pause};
    StartScene();
  }

  static bool ShowsOn(const Ref<ToggleUI>& toggle) {
    const bool on = toggle->toggleOnObj->ActiveSelf();
    // A switch has two objects, one for on and one for off. Both showing or both hidden fails
    // here, so callers can rely on the returned value standing for the whole switch.
    EXPECT_NE(on, toggle->toggleOffObj->ActiveSelf()) << "exactly one look of a switch shows";
    return on;
  }
  // The record as the save file holds it.
  static PlayerData Saved() {
    // Loading replaces the record held in memory with the one on disk. Unsaved changes are gone
    // after this call, so tests use it only once a save is expected.
    PlayerDataManager::LoadData();
    return PlayerDataManager::PlayerData();
  }
  float MusicVolume() const { return sound->bgMusic->volume; }

  PopupPause* pause;
};

TEST_F(PopupPauseTest, InitSettingsShowsTheRecordAndSetsTheMusicVolume) {
  struct Case {
    bool music, sound, vibration;
  };
  // The second and third cases part music from sound: the volume must be 0 with sound on and 1
  // with sound off.
  for (const Case& c :
       {Case{true, true, true}, Case{false, true, false}, Case{true, false, true}, Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.music << c.sound << c.vibration);
    hb::PlayerData& record = PlayerDataManager::PlayerData();
    record.musicOn = c.music;
    record.soundOn = c.sound;
    record.vibrationOn = c.vibration;
    pause->InitSettings();
    EXPECT_EQ(ShowsOn(pause->musicToggleUI), c.music);
    EXPECT_EQ(ShowsOn(pause->soundToggleUI), c.sound);
    EXPECT_EQ(ShowsOn(pause->vibrationToggleUI), c.vibration);
    EXPECT_EQ(MusicVolume(), c.music ? 1.0f : 0.0f);
    EXPECT_FALSE(pause->IsShowing()) << "setting the switches does not open the popup";
  }
}

TEST_F(PopupPauseTest, EachSwitchFlipsItsSettingAndSavesIt) {
  struct Row {
    const char* path;
    // Member pointers let one loop read the setting and the switch that belong to the tapped path,
    // so a button wired to the wrong setting fails in its own row.
    bool PlayerData::*setting;
    Ref<ToggleUI> PopupPause::*toggle;
  };
  const Row rows[] = {
      {kMusicToggle, &PlayerData::musicOn, &PopupPause::musicToggleUI},
      {kSoundToggle, &PlayerData::soundOn, &PopupPause::soundToggleUI},
      {kVibrationToggle, &PlayerData::vibrationOn, &PopupPause::vibrationToggleUI},
  };
  pause->InitSettings();
  OpenAndSettle<PopupPause>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // The first tap is expected to switch off, so the settings must start on. The second tap
    // restores them, leaving the next row undisturbed.
    for (const bool expected : {false, true}) {
      ASSERT_TRUE(Tap(row.path));
      EXPECT_EQ(PlayerDataManager::PlayerData().*row.setting, expected);
      EXPECT_EQ(ShowsOn(pause->*row.toggle), expected);
      EXPECT_EQ(Saved().*row.setting, expected) << "saved at once";
    }
  }
  const PlayerData saved = Saved();
  EXPECT_EQ(saved.level, 4) << "the rest of the record is saved as held";
  EXPECT_EQ(saved.stage, 3);
  EXPECT_TRUE(pause->IsShowing());
}

TEST_F(PopupPauseTest, TheColorBlindSwitchRecolorsTheConesAndIsKeptInTheSettingsFile) {
  const Vector3 ground(1);  // no level built: the flow's ground is white
  pause->InitSettings();
  EXPECT_FALSE(ShowsOn(pause->colorBlindToggleUI));
  OpenAndSettle<PopupPause>();
  // The save file's bytes are taken before the tap and compared after it, so even a rewrite with
  // one changed field would be noticed.
  const std::vector<uint8_t> record = ReadWholeFile(SaveSystem::SavePath());

  ASSERT_TRUE(Tap(kColorBlindToggle));
  EXPECT_TRUE(ShowsOn(pause->colorBlindToggleUI));
  EXPECT_EQ(ViewConeGreenMaterial()->color, ConeColorsFor(ground, true).calm) << "every cone, at once";
  EXPECT_EQ(ViewConeRedMaterial()->color, ConeColorsFor(ground, true).alert);
  // The fallback is the opposite of the expected value, so a missing key fails instead of passing
  // by default.
  EXPECT_TRUE(GameSettings::Load(GameSettings::SettingsPath()).GetBool(GameSettings::kColorBlindCones, false))
      << "saved at once";
  EXPECT_EQ(ReadWholeFile(SaveSystem::SavePath()), record) << "the player record's layout is fixed: not in it";

  ASSERT_TRUE(Tap(kColorBlindToggle));
  EXPECT_FALSE(ShowsOn(pause->colorBlindToggleUI));
  EXPECT_EQ(ViewConeGreenMaterial()->color, ConeColorsFor(ground, false).calm);
  // Here the fallback is true for the same reason: the file must really hold false.
  EXPECT_FALSE(GameSettings::Load(GameSettings::SettingsPath()).GetBool(GameSettings::kColorBlindCones, true));
}

TEST_F(PopupPauseTest, TheMusicSwitchMutesTheMusicWithoutStoppingIt) {
  pause->InitSettings();
  OpenAndSettle<PopupPause>();
  ASSERT_TRUE(Playing(sound->bgMusic)) << "the mission's music plays";
  ASSERT_TRUE(Tap(kMusicToggle));
  EXPECT_EQ(MusicVolume(), 0.0f);
  EXPECT_TRUE(Playing(sound->bgMusic)) << "muted music keeps its place";
  ASSERT_TRUE(Tap(kMusicToggle));
  EXPECT_EQ(MusicVolume(), 1.0f);
  EXPECT_TRUE(Playing(sound->bgMusic));
}

TEST_F(PopupPauseTest, SwitchingSoundOffClicksAndSilencesTheLongSoundsButNotTheMusic) {
  pause->InitSettings();
  OpenAndSettle<PopupPause>();
  // The three long sounds are started first, since silencing them could not be seen if they were
  // not playing.
  SoundManager::ToggleRunningBushSound(true);
  SoundManager::ToggleMachineGunSound(true);
  SoundManager::ToggleEndStageVictorySound(true);
  // Clears earlier clicks, so the one heard below belongs to this tap.
  StopTapSound();

  ASSERT_TRUE(Tap(kSoundToggle));
  EXPECT_TRUE(Playing(sound->buttonTapSound)) << "switching off still clicks";
  EXPECT_FALSE(Playing(sound->runningBushSound));
  EXPECT_FALSE(Playing(sound->machineGunSound));
  EXPECT_FALSE(Playing(sound->levelVictorySound));
  EXPECT_TRUE(Playing(sound->bgMusic)) << "only the music switch governs the music";
  EXPECT_EQ(MusicVolume(), 1.0f);

  StopTapSound();
  ASSERT_TRUE(Tap(kSoundToggle));
  EXPECT_FALSE(Playing(sound->buttonTapSound)) << "the click plays under the old setting: switching on is silent";
}

TEST_F(PopupPauseTest, ResumeClosesThePopupAndGivesTheHeroHisPhaseBack) {
  // The phase is set before pausing so that there is something to give back; PauseGame replaces it
  // with InStasis.
  game->SetMovementProtocol(MovementProtocol::InStage);
  game->PauseGame();
  ASSERT_EQ(game->GetMovementProtocol(), MovementProtocol::InStasis);
  ASSERT_TRUE(pause->IsShowing()) << "the game flow's pause opens the popup";
  // The game's own pause opened the popup, so this test waits by itself before tapping instead of
  // going through OpenAndSettle.
  Seconds(0.5);
  StopTapSound();

  ASSERT_TRUE(Tap(kResumeButton));
  EXPECT_TRUE(Playing(sound->buttonTapSound));
  EXPECT_FALSE(pause->IsShowing());
  EXPECT_EQ(game->GetMovementProtocol(), MovementProtocol::InStage);
  EXPECT_FALSE(game->IsPaused());
}

TEST_F(PopupPauseTest, MainMenuSavesAndLoadsTheMenuAfterItsLoadingBar) {
  engine.Scenes().Register("MainMenu", [](Scene& scene) { scene.CreateEntity("MenuMarker"); });
  OpenAndSettle<PopupPause>();
  // The cash changes in memory only, so 777 can reach the file only through the button's save.
  PlayerDataManager::PlayerData().SetCash(777);
  StopTapSound();

  ASSERT_TRUE(Tap(kMainMenuButton));
  EXPECT_TRUE(Playing(sound->buttonTapSound));
  EXPECT_EQ(Saved().Cash(), 777) << "the record is saved before the load";
  // 1.9 s stays just under the two-second minimum; the later 1.5 s brings the total to 3.4 s, well
  // past it.
  Seconds(1.9);
  EXPECT_EQ(engine.Scenes().Find("MenuMarker"), nullptr) << "the loading bar runs at least 2 s";
  EXPECT_TRUE(pause->IsShowing()) << "the popup stays until the scene changes";
  Seconds(1.5);
  EXPECT_NE(engine.Scenes().Find("MenuMarker"), nullptr);
}

}  // namespace
}  // namespace hb::test
