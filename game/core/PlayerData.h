#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

namespace hb {

// A list of flags that behaves like the .NET generic list the save file stores:
// the backing array (the capacity) doubles when it is full, and every change
// bumps a modification counter. The file carries both, so they are kept here.
class BoolList {
 public:
  BoolList() = default;
  // Capacity equals the count, as for a list built from an array.
  BoolList(std::initializer_list<bool> flags);
  // A list as read from a file: `capacity` >= items.size().
  static BoolList FromStored(std::vector<bool> items, int32_t capacity, int32_t version);

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Length of the backing array written to the file.
  int32_t Capacity() const { return capacity_; }
  // The list's modification counter (`_version` in the file).
  int32_t Version() const { return version_; }
  const std::vector<bool>& Items() const { return items_; }

  // `index` in [0, Count()).
  bool operator[](int32_t index) const;
  void Set(int32_t index, bool value);
  void Add(bool value);

  bool operator==(const BoolList&) const = default;

 private:
  void Touch();

  std::vector<bool> items_;
  int32_t capacity_ = 0;
  int32_t version_ = 0;
};

// The player's whole progress and settings, the one record of the save file.
// The persisted members are declared in file order; VisitMembers lists them.
class PlayerData {
 public:
  int32_t version = 0;
  bool introComplete = false;
  int32_t tutStageCompleted = 0;
  int32_t level = 1;
  int32_t stage = 1;

  int32_t Cash() const { return cash; }
  void SetCash(int32_t value) { cash = value; }
  int32_t Diamond() const { return diamond; }
  void SetDiamond(int32_t value) { diamond = value; }

  bool musicOn = true;
  bool soundOn = true;
  bool vibrationOn = true;
  int32_t goodEmblems = 0;
  int32_t evilEmblems = 0;
  int32_t levelTotalKilled = 0;
  int32_t levelTotalSpared = 0;
  int32_t affinityPoint = 0;
  int32_t equippedSkin = 0;
  BoolList vehiclesUnlocked{true, false, false, false, false, false};
  int32_t chosenVehicle = 0;
  bool alreadyRevived = false;
  bool redirectToShop = false;
  int32_t retriesUsed = 0;
  bool isInCreativeMode = false;
  int32_t rwViewCount = 0;
  int32_t fsViewCount = 0;

  // Both grow the skin list on demand: a record read without the list gets the
  // default one, and a list shorter than `skinIndex` + 1 is padded with false.
  // UnlockSkin does not save; the caller does. A negative index is a caller
  // fault: it reads as locked and unlocks nothing.
  bool isSkinUnlocked(int32_t skinIndex);
  void UnlockSkin(int32_t skinIndex);

  // The purchase rules of every shop (the merchant's weapon, the menu's
  // boats). Spend takes `price` from the cash when the player has that much
  // and says whether it did; a negative price is a caller fault, refused.
  // Nothing here saves: the caller does.
  bool CanAfford(int32_t price) const { return price >= 0 && cash >= price; }
  bool Spend(int32_t price);
  // The vehicle list grows on demand like the skin list: a list shorter than
  // `vehicleIndex` + 1 is padded with false. ExtendVehicles says whether it
  // grew (so that the caller saves the longer list). A negative index is a
  // caller fault: it reads as not owned and unlocks nothing.
  bool ExtendVehicles(int32_t vehicleIndex);
  bool isVehicleUnlocked(int32_t vehicleIndex);
  void UnlockVehicle(int32_t vehicleIndex);

  // Calls visit(name, member) for every persisted member in file order; the
  // member is an int32_t, a bool, the optional skin list or the vehicle list.
  // This is the one list of the record's layout, used by the save file codec
  // and the save tool (which, like a serializer, reach the private members).
  template <typename Self, typename Visitor>
  requires std::is_same_v<std::remove_const_t<Self>, PlayerData>
  static void VisitMembers(Self& data, Visitor&& visit) {
    visit("version", data.version);
    visit("introComplete", data.introComplete);
    visit("tutStageCompleted", data.tutStageCompleted);
    visit("level", data.level);
    visit("stage", data.stage);
    visit("cash", data.cash);
    visit("diamond", data.diamond);
    visit("musicOn", data.musicOn);
    visit("soundOn", data.soundOn);
    visit("vibrationOn", data.vibrationOn);
    visit("goodEmblems", data.goodEmblems);
    visit("evilEmblems", data.evilEmblems);
    visit("levelTotalKilled", data.levelTotalKilled);
    visit("levelTotalSpared", data.levelTotalSpared);
    visit("affinityPoint", data.affinityPoint);
    visit("equippedSkin", data.equippedSkin);
    visit("skinsUnlockFlags", data.skinsUnlockFlags);
    visit("vehiclesUnlocked", data.vehiclesUnlocked);
    visit("chosenVehicle", data.chosenVehicle);
    visit("alreadyRevived", data.alreadyRevived);
    visit("redirectToShop", data.redirectToShop);
    visit("retriesUsed", data.retriesUsed);
    visit("isInCreativeMode", data.isInCreativeMode);
    visit("rwViewCount", data.rwViewCount);
    visit("fsViewCount", data.fsViewCount);
  }

  bool operator==(const PlayerData&) const = default;

 private:
  // The skin list of a new record: skin 0 (the default skin) unlocked.
  static BoolList DefaultSkinsUnlockFlags();
  BoolList& SkinFlagsReaching(int32_t skinIndex);

  int32_t cash = 0;
  int32_t diamond = 0;
  // Absent when read from a file that holds none; recreated on first use.
  std::optional<BoolList> skinsUnlockFlags = DefaultSkinsUnlockFlags();
};

}  // namespace hb
