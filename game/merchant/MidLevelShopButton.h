#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace hb {

class Entity;
class ShopSkill;
class ShopWeapon;

// One good on the merchant's counter: its name, picture and two lines of
// description, and below them the control that fits its state — the video
// button of a skill, the buy button of the weapon, or the label of a good
// already taken.
class MidLevelShopButton : public Component {
 public:
  enum class ButtonState { WatchAd = 0, Purchase = 1, AlreadyPurchased = 2 };

  // The weapon's name colour, from 8-bit RGBA.
  static const Vector4 weaponTextColor;

  // ---- authored ----
  Ref<Text> skillNameText;
  Ref<Image> avatar;
  Ref<Text> descriptionText1;
  Ref<Text> descriptionText2;
  Ref<Entity> adBtnObj;
  Ref<Entity> purchaseBtnObj;
  Ref<Entity> purchasedTextObj;

  ButtonState State() const { return state_; }

  // The skill's name in its colour, its picture and description; WatchAd.
  void Setup(const ShopSkill& skill);
  // "WEAPON", the weapon's picture, "3x" "Throw Weapon"; Purchase.
  void Setup(const ShopWeapon& weapon);
  // Shows the one control of `state`.
  void ShowButton(ButtonState state);

 private:
  ButtonState state_ = ButtonState::WatchAd;
};

}  // namespace hb
