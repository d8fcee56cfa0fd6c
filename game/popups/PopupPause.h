#pragma once

#include "engine/scene/Object.h"
#include "game/ui/Popup.h"
#include "game/ui/ToggleUI.h"

#include <string_view>

namespace hb {

// The pause dialog: resume, back to the main menu, and the music, sound and
// vibration switches. Each switch flips its setting in the player record and
// saves it at once. Opened by the game flow's pause; Resume closes it.
class PopupPause : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupPause";

  // ---- authored ----
  Ref<ToggleUI> musicToggleUI;
  Ref<ToggleUI> soundToggleUI;
  Ref<ToggleUI> vibrationToggleUI;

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
};

}  // namespace hb
