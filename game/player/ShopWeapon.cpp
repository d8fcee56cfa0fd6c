/*
 * Makes one record per name in kThrowWeaponNames, so a record's place in the list equals its
 * weapon index. Each gets two picture descriptions with separate keys, as the shop and ammunition
 * versions differ in size and drawing.
 */
#include "game/player/ShopWeapon.h"

#include "game/player/ShopPictures.h"
#include "game/prefabs/WeaponModels.h"
#include "game/ui/PopupKit.h"

#include <string>

namespace hb {
namespace {

constexpr int kAvatarSize = 160;  // pixels; the ranged attack button is 230 canvas units across
constexpr int kAmmoSize = 96;     // pixels; an ammunition icon is about 80

}  // namespace

std::vector<ShopWeapon> AuthoredShopWeapons() {
  std::vector<ShopWeapon> weapons;
  for (size_t i = 0; i < kThrowWeaponNames.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    const std::string name = kThrowWeaponNames[i];
    // This reference holds only until the next emplace_back, which may move the records.
    ShopWeapon& weapon = weapons.emplace_back();
    weapon.weaponIndex = index;
    // The index is captured by value, since the drawing function outlives the loop.
    weapon.shopAvatar = {"ShopWeapon/" + name, kAvatarSize,
                         [index] { return ShopPictures::WeaponAvatar(index, kAvatarSize); }};
    weapon.ammoSprite = {"ShopWeapon/Ammo/" + name, kAmmoSize,
                         [index] { return ShopPictures::WeaponAmmo(index, kAmmoSize); }};
  }
  return weapons;
}

}  // namespace hb
