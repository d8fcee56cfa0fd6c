/*
 * Keeps the flag lists and the purchase and unlock rules of the player record. Queries and unlocks
 * first pad the list up to the requested index and then touch the flag, which keeps the index
 * within the bounds that BoolList asserts. Padding goes through Add, so even a query can change
 * the capacity and counter that are saved.
 */
#include "game/core/PlayerData.h"

#include "engine/core/Log.h"

#include <cassert>
#include <limits>
#include <utility>

namespace hb {

BoolList::BoolList(std::initializer_list<bool> flags) : items_(flags), capacity_(static_cast<int32_t>(flags.size())) {}

// Fills the fields directly, since going through Add would replace the stored capacity and counter
// with new ones.
BoolList BoolList::FromStored(std::vector<bool> items, int32_t capacity, int32_t version) {
  assert(capacity >= static_cast<int32_t>(items.size()));
  BoolList list;
  list.items_ = std::move(items);
  list.capacity_ = capacity;
  list.version_ = version;
  return list;
}

bool BoolList::operator[](int32_t index) const {
  assert(index >= 0 && index < Count());
  return items_[static_cast<size_t>(index)];
}

// Counts as a modification even when the flag already has this value.
void BoolList::Set(int32_t index, bool value) {
  assert(index >= 0 && index < Count());
  items_[static_cast<size_t>(index)] = value;
  Touch();
}

void BoolList::Add(bool value) {
  if (Count() == capacity_) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // An empty list grows to 4 and then 8; the default six vehicles grow to 12. Past half the
    // maximum, doubling would overflow, so the capacity is clamped.
    capacity_ = capacity_ == 0 ? 4 : (capacity_ > kMax / 2 ? kMax : capacity_ * 2);
  }
  items_.push_back(value);
  Touch();
}

void BoolList::Touch() {
  // The counter wraps like the .NET one instead of overflowing.
  version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u);
}

BoolList PlayerData::DefaultSkinsUnlockFlags() {
  return {true, false, false, false, false, false, false, false, false};
}

// With the nine default flags, index 10 adds two more. The reference points into the record's own
// list, so a later Set changes the record.
BoolList& PlayerData::SkinFlagsReaching(int32_t skinIndex) {
  if (!skinsUnlockFlags) skinsUnlockFlags = DefaultSkinsUnlockFlags();
  while (skinsUnlockFlags->Count() <= skinIndex) skinsUnlockFlags->Add(false);
  return *skinsUnlockFlags;
}

bool PlayerData::isSkinUnlocked(int32_t skinIndex) {
  if (skinIndex < 0) {
    Log::Error("isSkinUnlocked: skin index {} is negative", skinIndex);
    return false;
  }
  return SkinFlagsReaching(skinIndex)[skinIndex];
}

void PlayerData::UnlockSkin(int32_t skinIndex) {
  if (skinIndex < 0) {
    Log::Error("UnlockSkin: skin index {} is negative", skinIndex);
    return;
  }
  SkinFlagsReaching(skinIndex).Set(skinIndex, true);
}

bool PlayerData::Spend(int32_t price) {
  // This also refuses negative prices, so a purchase can neither add cash nor take it below zero.
  if (!CanAfford(price)) return false;
  cash -= price;
  return true;
}

bool PlayerData::ExtendVehicles(int32_t vehicleIndex) {
  bool grew = false;
  // `grew` is set after each added flag, so it stays false when the list is already long enough or
  // the index is negative.
  for (; vehiclesUnlocked.Count() <= vehicleIndex; grew = true) vehiclesUnlocked.Add(false);
  return grew;
}

bool PlayerData::isVehicleUnlocked(int32_t vehicleIndex) {
  if (vehicleIndex < 0) {
    Log::Error("isVehicleUnlocked: vehicle index {} is negative", vehicleIndex);
    return false;
  }
  ExtendVehicles(vehicleIndex);
  return vehiclesUnlocked[vehicleIndex];
}

void PlayerData::UnlockVehicle(int32_t vehicleIndex) {
  if (vehicleIndex < 0) {
    Log::Error("UnlockVehicle: vehicle index {} is negative", vehicleIndex);
    return;
  }
  ExtendVehicles(vehicleIndex);
  vehiclesUnlocked.Set(vehicleIndex, true);
}

}  // namespace hb
