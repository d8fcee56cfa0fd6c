#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace hb {

class WeaponAmmoIconPack;

// The ammunition row of the ranged weapon: one icon per shot left, in the
// weapon's picture, the rightmost leaving with each throw. Hidden until a
// weapon is bought.
class WeaponAmmoUI : public Component {
 public:
  std::vector<Ref<WeaponAmmoIconPack>> weaponAmmoIcons;  // one per possible shot, left to right
  int32_t ammo = 0;                                      // shots shown

  void Toggle(bool show);
  // Shows `shots` icons of weapon `weaponIndex`, 0.3 s apart; the others go.
  void SetWeaponAmmo(int32_t weaponIndex, int32_t shots);
  // One shot thrown: the last icon shown goes.
  void ConsumeAmmo();

  static constexpr float kIconInterval = 0.3f;  // seconds between two icons appearing
};

}  // namespace hb
