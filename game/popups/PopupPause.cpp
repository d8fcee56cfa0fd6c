#include "game/popups/PopupPause.h"

#include "game/core/GameEvents.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerDataManager.h"
#include "game/ui/SoundManager.h"

namespace hb {
namespace {

// Seconds the main menu's loading bar runs at least.
constexpr float kMainMenuMinLoadTime = 2;

void Show(const Ref<ToggleUI>& toggle, bool on) {
  if (toggle) toggle->Toggle(on);
}

// The switches' common part: the tap sound, played under the old setting (so
// switching sound off still clicks and switching it on is silent), then the
// flip and its look. Returns the new setting.
bool FlipSetting(bool hb::PlayerData::*setting, const Ref<ToggleUI>& toggle) {
  SoundManager::PlayButtonTapSound();
  bool& value = PlayerDataManager::PlayerData().*setting;
  value = !value;
  Show(toggle, value);
  return value;
}

}  // namespace

void PopupPause::InitSettings() {
  const hb::PlayerData& data = PlayerDataManager::PlayerData();
  Show(musicToggleUI, data.musicOn);
  Show(soundToggleUI, data.soundOn);
  Show(vibrationToggleUI, data.vibrationOn);
  Show(colorBlindToggleUI, GameSettings::Current().GetBool(GameSettings::kColorBlindCones, false));
  SoundManager::ToggleMusicSettings(data.musicOn);
}

void PopupPause::Resume() {
  SoundManager::PlayButtonTapSound();
  Close();
  Publish(*this, PauseClosed{});
}

void PopupPause::MainMenu() {
  SoundManager::PlayButtonTapSound();
  Publish(*this, MainMenuChosen{kMainMenuMinLoadTime});
}

void PopupPause::ToggleMusic() {
  SoundManager::ToggleMusicSettings(FlipSetting(&hb::PlayerData::musicOn, musicToggleUI));
  PlayerDataManager::SaveData();
}

void PopupPause::ToggleSound() {
  if (!FlipSetting(&hb::PlayerData::soundOn, soundToggleUI)) SoundManager::TurnOffAllPlayingSounds();
  PlayerDataManager::SaveData();
}

void PopupPause::ToggleVibration() {
  FlipSetting(&hb::PlayerData::vibrationOn, vibrationToggleUI);
  PlayerDataManager::SaveData();
}

void PopupPause::ToggleColorBlindCones() {
  SoundManager::PlayButtonTapSound();
  GameSettings& settings = GameSettings::Current();
  const bool colorBlind = !settings.GetBool(GameSettings::kColorBlindCones, false);
  settings.SetBool(GameSettings::kColorBlindCones, colorBlind);
  Show(colorBlindToggleUI, colorBlind);
  Publish(*this, ConeColorsChosen{colorBlind});
}

}  // namespace hb
