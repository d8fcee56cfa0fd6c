/*
 * Looks up boat prices and tells whether the cash reaches a boat not yet owned: 900 cash with only
 * boat 0 owned finds boat 1 at 800.
 */
#include "game/menu/ShopManager.h"

#include "game/core/PlayerDataManager.h"

namespace hb {

int32_t ShopManager::Price(int vehicleIndex) {
  return vehicleIndex >= 0 && vehicleIndex < VehicleNum ? VehiclePrices[vehicleIndex] : -1;
}

bool ShopManager::EnoughCashForNewVehicle() {
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  for (int i = 0; i < VehicleNum; ++i)
    if (VehiclePrices[i] != 0 && data.CanAfford(VehiclePrices[i]) && !data.isVehicleUnlocked(i)) return true;
  return false;
}

}  // namespace hb
