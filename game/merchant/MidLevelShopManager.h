#pragma once

#include "game/core/SceneSingleton.h"
#include "game/player/ShopSkill.h"
#include "game/player/ShopWeapon.h"

#include <vector>

namespace hb {

// What the merchant of the Gameplay scene can sell. The skills follow the
// Skill enumeration's order (the shop's report names a skill by its position
// here), Invisibility first, and at least four of them so two different
// skills can always be drawn; the weapons are by weapon index.
class MidLevelShopManager : public SceneSingleton<MidLevelShopManager> {
 public:
  std::vector<ShopSkill> shopSkills;
  std::vector<ShopWeapon> shopWeapons;

  const std::vector<ShopSkill>& ShopSkills() const { return shopSkills; }
  const std::vector<ShopWeapon>& ShopWeapons() const { return shopWeapons; }
};

}  // namespace hb
