#pragma once

#include "engine/scene/Object.h"
#include "game/ui/Popup.h"
#include "game/ui/ToggleUI.h"

#include <string_view>

namespace hb {

// The pause dialog: resume, back to the main menu, and the music, sound,
// vibration and colour-blind switches. Each switch flips its setting and
// saves it at once (the first three in the player record, the last in the
// settings file). Opened by the game flow's pause; Resume closes it.
class PopupPause : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupPause";

  // ---- authored ----
  Ref<ToggleUI> musicToggleUI;
  Ref<ToggleUI> soundToggleUI;
  Ref<ToggleUI> vibrationToggleUI;
  Ref<ToggleUI> colorBlindToggleUI;

  // Once, when the scene is created: the switches show the record, and the
  // music volume follows its music setting.
  void InitSettings();
  void Resume();
  // Loads the main menu (the game flow saves first); the popup stays up
  // until the scene changes.
  void MainMenu();
  void ToggleMusic();
  // Switching sound off also stops the long sounds still playing.
  void ToggleSound();
  // Stored only; nothing in the game vibrates.
  void ToggleVibration();
  // The cones' calm and alert colours become a pair told apart without red
  // and green (or back); kept in the settings file, not the player record.
  void ToggleColorBlindCones();
};

}  // namespace hb
