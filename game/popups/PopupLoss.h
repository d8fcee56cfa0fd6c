#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"

#include <string_view>

namespace hb {

class Entity;

// Opens when the hero has died with no life left. A five-second countdown
// offers a revive paid by a rewarded video; when it runs out its group gives
// way to the timed-out group. Retry (after an interstitial) restarts the
// current stage. Revive and retry both close the popup.
class PopupLoss : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupLoss";
  // Seconds of the revive offer.
  static inline float countdownTime = 5;

  // ---- authored ----
  Ref<Entity> countdownObj;     // the countdown group (ring, seconds, revive offer)
  Ref<Entity> timeoutObj;       // shown once the countdown has run out
  Ref<Image> countdownFillImg;  // fill amount = time left / countdownTime
  Ref<Text> countdownText;      // whole seconds left, rounded up

  // Starts counting down from countdownTime again, with the countdown group shown.
  void Open() override;
  // The revive button: reports the tap, then, with a video available and
  // the device online, revives the hero at once, closes, and shows the video
  // (whatever its outcome). Otherwise nothing else happens. In level-design
  // mode it starts the stage over instead (DesignedStageRetried).
  void WatchAdForRevive();
  // The retry button: an interstitial, then the current stage again; in
  // level-design mode the stage starts over as with the revive button.
  void Retry();
  // The "revive_clicked" analytics event with the current stage's tally.
  void SendReviveClickedEvent();

  Routine ICountdown();

 private:
  RoutineHandle countdownRoutine;
};

}  // namespace hb
