/*
 * Fills one slot of the merchant's counter from a skill or a weapon and switches between its three
 * controls. Both Setup overloads write the texts and the picture, then finish in ShowButton, which
 * records the state and leaves only the matching control active. Every reference is tested before
 * use, so a slot with an unset part still fills in the rest.
 */
#include "game/merchant/MidLevelShopButton.h"

#include "engine/scene/Entity.h"
#include "engine/ui/UiShapes.h"
#include "game/player/ShopSkill.h"
#include "game/player/ShopWeapon.h"

namespace hb {
namespace {

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void SetActive(const Ref<Entity>& entity, bool active) {
  if (entity) entity->SetActive(active);
}

}  // namespace

const Vector4 MidLevelShopButton::weaponTextColor = Rgba(145, 90, 235, 255);

void MidLevelShopButton::Setup(const ShopSkill& skill) {
  SetText(skillNameText, skill.NameString());
  if (skillNameText) skillNameText->color = skill.NameColor();
  if (avatar) avatar->SetTexture(skill.ShopAvatar());
  SetText(descriptionText1, skill.DescriptionStr1());
  SetText(descriptionText2, skill.DescriptionStr2());
  // Only skills bring their own text sizes; the weapon's Setup leaves the sizes the two texts
  // already have.
  if (descriptionText1) descriptionText1->fontSize = static_cast<float>(skill.DescriptionTextSize1());
  if (descriptionText2) descriptionText2->fontSize = static_cast<float>(skill.DescriptionTextSize2());
  ShowButton(ButtonState::WatchAd);
}

void MidLevelShopButton::Setup(const ShopWeapon& weapon) {
  SetText(skillNameText, "WEAPON");
  if (skillNameText) skillNameText->color = weaponTextColor;
  if (avatar) avatar->SetTexture(weapon.ShopAvatar());
  SetText(descriptionText1, "3x");
  SetText(descriptionText2, "Throw Weapon");
  ShowButton(ButtonState::Purchase);
}

void MidLevelShopButton::ShowButton(ButtonState state) {
  state_ = state;
  SetActive(adBtnObj, state == ButtonState::WatchAd);
  SetActive(purchaseBtnObj, state == ButtonState::Purchase);
  SetActive(purchasedTextObj, state == ButtonState::AlreadyPurchased);
}

}  // namespace hb
