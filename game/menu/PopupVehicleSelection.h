#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"

#include <string_view>

namespace hb {

class Entity;

// One boat in close up with a back and a play button. Right after a purchase
// it chooses the new boat and starts the mission by itself, buttons hidden.
class PopupVehicleSelection : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupVehicleSelection";
  // Seconds the bought boat is shown before it drives off into the mission.
  static constexpr float kAutoPlayDelay = 1;
  // Set by a purchase, consumed by the next opening (and cleared by a select).
  static inline bool LoadGameplayOnOpen = false;

  // ---- authored ----
  Ref<Entity> btnsObj;
  Ref<Text> nameText;  // the boat's name
  int vehicleIndex = 0;

  // Shows boat `vehicleIndex`; after a purchase, chooses it, saves and plays.
  void Open(int vehicleIndex);
  void Close() override;
  // Back to the shop under the fade.
  void Back();
  // The play button: chooses the boat shown, saves, and the mission loads.
  void LoadGameplay();

  Routine IAutoLoadGameplay();

 private:
  using Popup::Open;
};

}  // namespace hb
