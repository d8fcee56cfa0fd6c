/*
 * Builds the parts of the interface that show what the hero has bought: a prefab for one skill
 * badge, the panel that makes badges from it, and the row of ammunition icons. The panel keeps a
 * plain pointer to the prefab, so the prefab must outlive it. The ammunition row copies the
 * picture handles of the attack controller's weapons as it is built, so that list has to be filled
 * beforehand.
 */
#include "game/player/PurchaseDisplays.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerSkillUI.h"
#include "game/player/PlayerSkillUIPanel.h"
#include "game/player/ShopSkill.h"
#include "game/player/WeaponAmmoIconPack.h"
#include "game/player/WeaponAmmoUI.h"
#include "game/ui/PopupKit.h"

#include <string>

namespace hb {

using namespace PurchaseDisplayLayout;

std::unique_ptr<Prefab> MakePlayerSkillUIPrefab() {
  return std::make_unique<Prefab>("SkillBadge", [](Entity& root) {
    RectTransform& rect = root.AddComponent<RectTransform>();
    // Anchored to the top left corner, so slots count rightwards with positive x and downwards
    // with negative y.
    rect.SetAnchor({0, 1});
    rect.sizeDelta = Vector2(kBadgeSize);
    Image& picture = PopupKit::AddPicture(root, nullptr);
    PlayerSkillUI& badge = root.AddComponent<PlayerSkillUI>();
    badge.avatarImg = &picture;
    badge.animSpeed = kBadgeAnimSpeed;
    badge.highlightSizeIncrease = kBadgeHighlight;
    badge.moveSpeed = kBadgeMoveSpeed;
  });
}

PlayerSkillUIPanel& BuildPlayerSkillUIPanel(Entity& hud, const Prefab& badgePrefab) {
  Entity& entity = PopupKit::AddStretched(hud, "SkillBadges").GetEntity();
  PlayerSkillUIPanel& panel = entity.AddComponent<PlayerSkillUIPanel>();
  panel.psuiPrefab = &badgePrefab;
  panel.startX = kBadgeStartX;
  panel.dX = kBadgeDX;
  panel.y = kBadgeY;
  panel.shopSkills = AuthoredShopSkills();
  return panel;
}

WeaponAmmoUI& BuildWeaponAmmoUI(Entity& hud, PlayerAttackController& attack) {
  // Three icons 92 apart make the row 276 wide; with the half step below, their centres fall at
  // 46, 138 and 230 from its left edge.
  const Vector2 rowSize(kAmmoIconDX * kAmmoIconCount, kAmmoIconSize);
  Entity& row = PopupKit::AddRect(hud, "AmmoRow", {1, 0}, {kAmmoRowX, kAmmoRowY}, rowSize).GetEntity();
  WeaponAmmoUI& ammo = row.AddComponent<WeaponAmmoUI>();
  std::vector<PopupKit::LazyPicture> sprites;
  for (const ShopWeapon& weapon : attack.shopWeapons) sprites.push_back(weapon.ammoSprite);
  for (int i = 0; i < kAmmoIconCount; ++i) {
    const Vector2 position(kAmmoIconDX * (static_cast<float>(i) + 0.5f), 0);
    Entity& icon =
        PopupKit::AddRect(row, "Ammo" + std::to_string(i), {0, 0.5f}, position, Vector2(kAmmoIconSize)).GetEntity();
    WeaponAmmoIconPack& pack = icon.AddComponent<WeaponAmmoIconPack>();
    Entity& backing = PopupKit::AddStretched(icon, "Backing").GetEntity();
    PopupKit::AddPicture(backing, PopupKit::DiscPicture(), Rgba(20, 24, 36, 150));
    Entity& picture = PopupKit::AddStretched(icon, "Picture", kAmmoIconSize * 0.1f).GetEntity();
    pack.spriteRenderer = &PopupKit::AddPicture(picture, nullptr);
    // Every icon holds the pictures of all weapons, in the order of shopWeapons, so any icon can
    // show any weapon.
    pack.sprites = sprites;
    pack.iconObjs = {&backing, &picture};
    backing.SetActive(false);
    picture.SetActive(false);
    // Flat in x and y and with both children off, an icon stays invisible even once the row itself
    // is activated.
    icon.GetTransform().SetLocalScale({0, 0, 1});
    ammo.weaponAmmoIcons.emplace_back(&pack);
  }
  attack.weaponAmmoUI = &ammo;
  row.SetActive(false);
  return ammo;
}

}  // namespace hb
