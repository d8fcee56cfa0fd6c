/*
 * Applies fixed scales, and a fixed position for the boats, when the screen is tall enough; the
 * values are set and not multiplied, so a repeated call changes nothing more.
 */
#include "game/menu/MainMenuScreenSizeFitter.h"

#include "engine/platform/Screen.h"
#include "engine/scene/Entity.h"

namespace hb {

namespace {

void Scale(const Ref<RectTransform>& rect, float x, float y, float z) {
  if (rect) rect->GetTransform().SetLocalScale({x, y, z});
}

}  // namespace

void MainMenuScreenSizeFitter::FitScreenSize() {
  if (Screen::Width() <= 0) return;
  // Divided as floats: 2400 / 1080 gives 2.22 and counts as tall, where integer division would
  // give 2 and miss it. 1920 / 1080 gives 1.78 and leaves the menu as authored.
  const float ratio = static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width());
  if (ratio <= kTallScreenRatio) return;
  if (boatsObj) {
    Transform& boats = boatsObj->GetTransform();
    boats.SetLocalScale(Vector3(kTallBoatsScale));
    boats.SetPosition(kTallBoatsPosition);
  }
  Scale(selectBuyBtnsRect, 0.9f, 0.9f, 0.9f);
  // In the screen plane only: a flat panel keeps its depth.
  Scale(skinPanelRect, 0.85f, 0.85f, 1);
  Scale(playBtnRect, 0.9f, 0.9f, 1);
  Scale(get300BtnRect, 1, 1, 1);
  Scale(shopBtnRect, 1, 1, 1);
}

}  // namespace hb
