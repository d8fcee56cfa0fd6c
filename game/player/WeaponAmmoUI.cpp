/*
 * Maps a shot count onto the icon row: a new count plays the icons below it in and shrinks the
 * rest, and each throw lowers the count.
 */
#include "game/player/WeaponAmmoUI.h"

#include "engine/scene/Entity.h"
#include "game/player/WeaponAmmoIconPack.h"

namespace hb {

void WeaponAmmoUI::Toggle(bool show) { GetEntity().SetActive(show); }

void WeaponAmmoUI::SetWeaponAmmo(int32_t weaponIndex, int32_t shots) {
  ammo = shots;
  for (size_t i = 0; i < weaponAmmoIcons.size(); ++i) {
    WeaponAmmoIconPack* icon = weaponAmmoIcons[i].Get();
    if (icon == nullptr) continue;
    const auto slot = static_cast<int32_t>(i);
    // A second purchase restarts every icon; one left over from a larger stock goes.
    if (slot < ammo)
      icon->ShowWithAnim(weaponIndex, kIconInterval * static_cast<float>(slot));
    else
      icon->Clear();
  }
}

void WeaponAmmoUI::ConsumeAmmo() {
  if (ammo <= 0) return;
  ammo -= 1;
  // The lowered count is the leaving icon's index: 3 shots become 2 and icon 2 goes. A count
  // beyond the row clears nothing.
  if (ammo < static_cast<int32_t>(weaponAmmoIcons.size()))
    if (WeaponAmmoIconPack* icon = weaponAmmoIcons[static_cast<size_t>(ammo)].Get()) icon->Clear();
}

}  // namespace hb
