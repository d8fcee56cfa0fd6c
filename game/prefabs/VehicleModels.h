#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

#include <array>

namespace hb {

// The six vehicles, by vehicle index (the shop's order, cheapest first).
inline constexpr int kVehicleCount = 6;
inline constexpr std::array<const char*, kVehicleCount> kVehicleNames = {"RowingBoat", "JetSki",     "Speedboat",
                                                                         "Yacht",      "PirateShip", "Submarine"};

// A built boat. The root sits on the water line, bow towards +z:
//   Moving             the part that rides away
//     Body             rocks on the water (the Animator's states)
//       Hull ...       the boat's meshes
//       DriverSeat     the hero's avatar sits here (play its "Sitting")
//       PassengerSeat  the rescued girl sits here (her "Sitting")
class BoatModel : public Component {
 public:
  int vehicleIndex = 0;
  Ref<Entity> moving;
  Ref<Entity> body;
  Ref<Entity> driverSeat;
  Ref<Entity> passengerSeat;
  float length = 0;  // metres, bow to stern
};

// "Idle": bobbing and rocking at rest. "Ride": bow up, bouncing over the waves.
inline constexpr std::array<const char*, 2> kBoatStates = {"Idle", "Ride"};

// Builds vehicle `vehicleIndex` on `root` with an Animator playing "Idle".
// An index out of range is logged and builds vehicle 0.
BoatModel& BuildBoatModel(Entity& root, int vehicleIndex);
void AddBoatAnimations(Animator& animator);

}  // namespace hb
