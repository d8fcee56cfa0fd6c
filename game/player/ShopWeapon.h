#pragma once

#include "engine/render/CpuTexture.h"
#include "game/ui/PopupKit.h"

#include <cstdint>
#include <vector>

namespace hb {

// A throwing weapon as the merchant sells it: its index (the order of the
// hand and flying models, kThrowWeaponNames), its picture in the shop and on
// the ranged attack button, and the picture of one shot in the ammunition row.
class ShopWeapon {
 public:
  int32_t weaponIndex = 0;
  PopupKit::LazyPicture shopAvatar;
  PopupKit::LazyPicture ammoSprite;

  int32_t WeaponIndex() const { return weaponIndex; }
  // Absent without an interface system.
  const CpuTexture* ShopAvatar() const { return shopAvatar.Get(); }
  const CpuTexture* AmmoSprite() const { return ammoSprite.Get(); }
};

// One record per throwing weapon, by weapon index. The pictures are kept by
// the interface system, so take the list again in each engine.
std::vector<ShopWeapon> AuthoredShopWeapons();

}  // namespace hb
