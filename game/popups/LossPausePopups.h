#pragma once

#include "game/ui/AnimatedUI.h"

namespace hb {

class Entity;
class PopupLoss;
class PopupPause;

// Entity paths of the two popups when they are built under the root canvas
// "Canvas" (as the Gameplay scene does), for scripts and tests.
namespace LossPausePaths {
inline constexpr const char* kPopupLoss = "Canvas/PopupLoss";
inline constexpr const char* kLossCountdown = "Canvas/PopupLoss/Panel/Countdown";
inline constexpr const char* kLossCountdownFill = "Canvas/PopupLoss/Panel/Countdown/Ring/Fill";
inline constexpr const char* kLossCountdownText = "Canvas/PopupLoss/Panel/Countdown/Ring/Seconds";
inline constexpr const char* kReviveButton = "Canvas/PopupLoss/Panel/Countdown/ReviveButton";
inline constexpr const char* kLossTimeout = "Canvas/PopupLoss/Panel/Timeout";
inline constexpr const char* kRetryButton = "Canvas/PopupLoss/Panel/RetryButton";

inline constexpr const char* kPopupPause = "Canvas/PopupPause";
inline constexpr const char* kMusicToggle = "Canvas/PopupPause/Panel/Music/Toggle";
inline constexpr const char* kSoundToggle = "Canvas/PopupPause/Panel/Sound/Toggle";
inline constexpr const char* kVibrationToggle = "Canvas/PopupPause/Panel/Vibration/Toggle";
inline constexpr const char* kColorBlindToggle = "Canvas/PopupPause/Panel/ColorBlind/Toggle";
inline constexpr const char* kResumeButton = "Canvas/PopupPause/Panel/ResumeButton";
inline constexpr const char* kMainMenuButton = "Canvas/PopupPause/Panel/MainMenuButton";
}  // namespace LossPausePaths

// The loss popup under `canvas`, inactive: a dimmed backdrop and a panel with
// the countdown group (ring, seconds, the revive button with its video icon),
// the timed-out group and the retry button, each bound to its operation.
// Register it with the scene's PopupManager.
PopupLoss& BuildPopupLoss(Entity& canvas);
// The pause popup under `canvas`, inactive: the music, sound and vibration
// switches and the resume and main-menu buttons, bound to their operations.
// The switches show nothing until InitSettings.
PopupPause& BuildPopupPause(Entity& canvas);

// Pops its element in (from nothing, past full size, back to 1) each time it
// is enabled: the panels of these popups as they open.
class PopInOnEnable : public AnimatedUI {
 public:
  void OnEnable() override;
};

}  // namespace hb
