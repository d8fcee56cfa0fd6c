#pragma once

#include "game/prefabs/VehicleModels.h"

#include <array>
#include <cstdint>

namespace hb {

// The catalogue of the boats the main menu's shop sells, by vehicle index
// (the order of the vehicle models, cheapest first).
struct ShopManager {
  static constexpr int VehicleNum = kVehicleCount;
  // Cash. A price of 0 is never offered for sale: boat 0 is free and owned
  // from the start.
  static constexpr std::array<int32_t, VehicleNum> VehiclePrices = {0, 800, 3000, 6000, 10000, 20000};

  // The boats' names as the shop and the vehicle selection show them.
  static constexpr std::array<const char*, VehicleNum> VehicleTitles = {"Rowing boat", "Jet ski",     "Speedboat",
                                                                        "Yacht",       "Pirate ship", "Submarine"};

  // The price of boat `vehicleIndex`, or -1 for an index outside the catalogue.
  static int32_t Price(int vehicleIndex);
  // True when some boat for sale (a non-zero price) is not owned yet and the
  // record's cash reaches its price. Grows a short ownership list without saving.
  static bool EnoughCashForNewVehicle();
};

}  // namespace hb
