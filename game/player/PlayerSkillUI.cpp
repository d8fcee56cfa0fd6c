/*
 * Animates one badge in two independent ways: routines drive its scale and opacity, while Update
 * slides its x towards the slot's place. SetIndex merely changes the target, so a renumbered badge
 * glides there by itself.
 */
#include "game/player/PlayerSkillUI.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerSkillUIPanel.h"

#include <cmath>

namespace hb {

float PlayerSkillUI::posX() const { return PlayerSkillUIPanel::StartX() + PlayerSkillUIPanel::DX() * index; }
float PlayerSkillUI::posY() const { return PlayerSkillUIPanel::Y(); }

void PlayerSkillUI::InitShopSkill(const ShopSkill& shopSkill, int32_t slot) {
  skill = shopSkill;
  index = slot;
  if (avatarImg) avatarImg->SetTexture(skill.ShopAvatar());
  currentPosX = posX();
  if (rect) rect->anchoredPosition = {currentPosX, posY()};
  // Scale 0 hides the badge until the pop-up routine grows it.
  SetScale(0);
  StartRoutine(IInitShopSkill());
}

Routine PlayerSkillUI::IInitShopSkill() {
  co_await ILerpScale(0, 1, 1 / animSpeed);
  co_await IHighlightOnce(animSpeed / highlightSizeIncrease, highlightSizeIncrease);
  // The swell stops a step short of its end; every badge rests at one size.
  SetScale(1);
}

void PlayerSkillUI::Update() {
  const float target = posX();
  const float step = moveSpeed * Time::DeltaTime();
  // Within one step it lands exactly on the target instead of swinging around it. At 1200 units
  // per second and 1/60 s a step is 20 units.
  if (std::fabs(target - currentPosX) <= step)
    currentPosX = target;
  else
    currentPosX += target > currentPosX ? step : -step;
  if (rect) rect->anchoredPosition = {currentPosX, posY()};
}

void PlayerSkillUI::Disappear() {
  // A pop-up still running would fight the shrinking over the scale.
  StopAllRoutines();
  StartRoutine(IDisappear());
}

Routine PlayerSkillUI::IDisappear() {
  const float scale = CurrentScale();
  // The time follows the present scale, keeping the rate constant: from 0.5 at animSpeed 5 it
  // takes 0.1 s.
  co_await ILerpScale(scale, 0, scale / animSpeed);
  SetScale(0);
  GetEntity().SetActive(false);
}

void PlayerSkillUI::Dim() {
  StartRoutine(Over(1 / animSpeed, [this](float fraction) {
    if (avatarImg) avatarImg->color = {1, 1, 1, (255 - fraction * (255 - 100)) / 255};
  }));
}

}  // namespace hb
