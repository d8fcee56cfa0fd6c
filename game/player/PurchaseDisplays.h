#pragma once

#include "engine/scene/Prefab.h"

#include <memory>

namespace hb {

class Entity;
class PlayerAttackController;
class PlayerSkillUIPanel;
class WeaponAmmoUI;

// Where the hero's purchases show on the 1080 x 1920 interface and how they
// move. Canvas units (y up), seconds.
namespace PurchaseDisplayLayout {
// The skill badges: a row from the top-left corner, under the pause button and the mission label.
inline constexpr float kBadgeStartX = 110;      // the first badge's centre, right of the left edge
inline constexpr float kBadgeDX = 136;          // from one badge's centre to the next
inline constexpr float kBadgeY = -420;          // the row's centre, below the top edge and the mission label
inline constexpr float kBadgeSize = 120;        // a badge's side
inline constexpr float kBadgeAnimSpeed = 5;     // 1 / seconds of the pop-up, the shrinking and the dimming
inline constexpr float kBadgeHighlight = 0.2f;  // the swell after the pop-up, a fraction of the size
inline constexpr float kBadgeMoveSpeed = 900;   // sliding to a new slot, canvas units per second
// The ammunition row: centred over the ranged attack button (bottom right).
inline constexpr int kAmmoIconCount = 3;  // the most shots a purchase gives (the merchant's 3)
inline constexpr float kAmmoRowX = -200;  // the row's centre, left of the right edge (the button's)
inline constexpr float kAmmoRowY = 520;   // above the bottom edge, over the button's top (445)
inline constexpr float kAmmoIconDX = 92;  // from one icon's centre to the next
inline constexpr float kAmmoIconSize = 84;
}  // namespace PurchaseDisplayLayout

// One skill badge "SkillBadge": a PlayerSkillUI with its picture, anchored at
// the panel's top left. Keep it alive while a panel uses it.
std::unique_ptr<Prefab> MakePlayerSkillUIPrefab();

// The skill row "SkillBadges" stretched over `hud`, making its badges from
// `badgePrefab`, with the authored skill records.
PlayerSkillUIPanel& BuildPlayerSkillUIPanel(Entity& hud, const Prefab& badgePrefab);

// The ammunition row "AmmoRow" at the bottom right of `hud`, hidden, with
// kAmmoIconCount icons ("Ammo0", "Ammo1", ...: "Backing" and "Picture") in the
// pictures of `attack`'s weapons, and handed to `attack`.
WeaponAmmoUI& BuildWeaponAmmoUI(Entity& hud, PlayerAttackController& attack);

}  // namespace hb
