/*
 * Runs one ammunition icon's appearance and departure as two coroutines that both drive the
 * entity's scale, so starting either stops both first. Showing grows the icon from zero, swells it
 * once and settles at 1. Clearing shrinks it from whatever scale it has reached, so cutting a show
 * short causes no jump.
 */
#include "game/player/WeaponAmmoIconPack.h"

#include "engine/core/Time.h"

#include <cmath>
#include <numbers>

namespace hb {

void WeaponAmmoIconPack::SetScale(float scale) {
  Transform& transform = GetTransform();
  transform.SetLocalScale({scale, scale, transform.LocalScale().z});
}

void WeaponAmmoIconPack::ToggleIcons(bool show) {
  for (const Ref<Entity>& icon : iconObjs)
    if (icon) icon->SetActive(show);
}

void WeaponAmmoIconPack::ShowWithAnim(int32_t index, float delay) {
  StopRoutine(showingCor);
  StopRoutine(hidingCor);
  SetScale(0);
  ToggleIcons(true);
  showingCor = StartRoutine(IShowWithAnim(index, delay));
}

Routine WeaponAmmoIconPack::IShowWithAnim(int32_t index, float delay) {
  co_await Seconds(delay);
  if (spriteRenderer && index >= 0 && index < static_cast<int32_t>(sprites.size()))
    spriteRenderer->SetTexture(sprites[static_cast<size_t>(index)].Get());
  // Growth takes 1 / 0.2 / 10 = 0.5 s; the half sine after it lasts π / 10, about 0.31 s, and
  // peaks at 1.2.
  co_await Over(1 / sizeIncrease / animSpeed, [this](float fraction) { SetScale(fraction); });
  for (float t = 0; t < std::numbers::pi_v<float> / animSpeed; t += Time::DeltaTime()) {
    SetScale(1 + sizeIncrease * std::sin(t * animSpeed));
    co_await NextFrame();
  }
  SetScale(1);
}

void WeaponAmmoIconPack::Clear() {
  StopRoutine(showingCor);
  StopRoutine(hidingCor);
  hidingCor = StartRoutine(IClear());
}

Routine WeaponAmmoIconPack::IClear() {
  for (float scale = Scale(); scale > 0; scale -= sizeIncrease * animSpeed * Time::DeltaTime()) {
    SetScale(scale);
    co_await NextFrame();
  }
  SetScale(0);
  ToggleIcons(false);
}

}  // namespace hb
