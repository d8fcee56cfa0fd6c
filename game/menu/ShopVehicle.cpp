/*
 * Drives one boat's display on the menu's water. The two setup methods switch its parts between
 * the shop and the close-up, with ownership and price read afresh from the record and the
 * catalogue. The unlock and the drive-off run as routines that change the scale of the anchor and
 * the position of the body, two separate entities when an anchor is set.
 */
#include "game/menu/ShopVehicle.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "game/core/PlayerDataManager.h"
#include "game/menu/ShopManager.h"
#include "game/player/PlayerAvatar.h"

#include <fmt/format.h>
#include <cmath>

namespace hb {

namespace {

void SetActive(const Ref<Entity>& entity, bool active) {
  if (entity) entity->SetActive(active);
}

}  // namespace

Transform& ShopVehicle::PositionTransf() const {
  // Without an anchor of its own the display zooms to and scales its own transform.
  return positionTransf ? positionTransf->GetTransform() : GetTransform();
}

int32_t ShopVehicle::Price() const { return ShopManager::Price(vehicleIndex); }

bool ShopVehicle::GetUnlockBool(int vehicleIndex) {
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  // A record written before this boat existed learns of it once, and keeps it.
  if (vehicleIndex >= 0 && data.ExtendVehicles(vehicleIndex)) PlayerDataManager::SaveData();
  return data.isVehicleUnlocked(vehicleIndex);
}

void ShopVehicle::ChangeAvatarSkin(int32_t skinIndex) {
  if (avatar) avatar->ChangeSkin(skinIndex);
}

void ShopVehicle::SetAnimRunning(bool running) {
  if (anim) anim->SetEnabled(running);
}

void ShopVehicle::ToggleCloseUpView(bool on) {
  for (const Ref<Entity>& entity : gameObjectsForCloseUpView) SetActive(entity, on);
}

void ShopVehicle::SetupForShop() {
  ToggleCloseUpView(false);
  const bool owned = Unlocked();
  SetActive(movingTransf, owned);
  SetActive(selectBtnObj, owned);
  SetActive(buyBtnObj, !owned);
  // An owned boat lies still in the shop and needs no price; the rocking starts in close up.
  if (owned) {
    SetAnimRunning(false);
    return;
  }
  if (priceText) priceText->text = fmt::format("{}", Price());
  CheckPrice();
}

void ShopVehicle::SetupForCloseUpView() {
  ToggleCloseUpView(true);
  SetActive(movingTransf, true);
  SetActive(selectBtnObj, false);
  SetActive(buyBtnObj, true);
  SetAnimRunning(true);
}

void ShopVehicle::CheckPrice() {
  const bool affordable = PlayerDataManager::PlayerData().CanAfford(Price());
  if (buyBtnObj)
    if (CanvasGroup* group = buyBtnObj->GetComponent<CanvasGroup>()) group->alpha = affordable ? 1 : inactiveAlpha;
  SetActive(handIconObj, affordable);
}

void ShopVehicle::PlayUnlockAnim(float delay) { StartRoutine(IPlayUnlockAnim(delay)); }

Routine ShopVehicle::IPlayUnlockAnim(float delay) {
  SetActive(buyBtnObj, false);
  SetAnimRunning(false);
  co_await Seconds(delay);
  SetActive(movingTransf, true);
  Transform& anchor = PositionTransf();
  // The full size must be read before the anchor is set to zero, since both phases scale from it
  // and the end restores it.
  const Vector3 s = anchor.LocalScale();
  anchor.SetLocalScale(Vector3(0));
  // 1 / 0.4 / 10 gives 0.25 s. Growing to full size in that time is a rate of 4 per second, the
  // same as the swell's starting rate of 0.4 x 10, so the two phases join without a jerk.
  const float growTime = 1 / kUnlockAmplitude / kUnlockSpeed;
  float elapsed = 0;
  while (elapsed < growTime) {
    elapsed += Time::DeltaTime();
    anchor.SetLocalScale(s * (elapsed / growTime));
    co_await NextFrame();
  }
  elapsed = 0;
  // Half a sine wave: about 0.31 s, peaking at 1.4 times the full size halfway through.
  while (elapsed < Math::kPi / kUnlockSpeed) {
    elapsed += Time::DeltaTime();
    anchor.SetLocalScale(s * (1 + kUnlockAmplitude * std::sin(elapsed * kUnlockSpeed)));
    co_await NextFrame();
  }
  // The last frame of the swell usually steps past pi, where the sine is slightly negative, so the
  // exact size is put back.
  anchor.SetLocalScale(s);
  SetActive(selectBtnObj, true);
}

void ShopVehicle::MoveForward(float t) { StartRoutine(IMoveForward(t)); }

Routine ShopVehicle::IMoveForward(float t) {
  if (!movingTransf) co_return;
  Transform& body = movingTransf->GetTransform();
  for (float elapsed = 0; elapsed < t; elapsed += Time::DeltaTime()) {
    // The offset replaces the body's local position and grows evenly: with t = 2, one second in
    // gives -7.5. A t of zero or less never enters the loop, so there is no division by zero.
    body.SetLocalPosition({0, 0, -speed * elapsed / t});
    co_await NextFrame();
  }
}

}  // namespace hb
