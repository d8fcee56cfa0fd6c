#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneSingleton.h"

namespace hb {

class Entity;

// Fits the menu to screens more than twice as tall as they are wide: there
// the camera's narrower view would cut the boats and the skin panel would
// run past the sides, so the boats' group and some panels are drawn smaller.
class MainMenuScreenSizeFitter : public SceneSingleton<MainMenuScreenSizeFitter> {
 public:
  static constexpr float kTallScreenRatio = 2;  // height / width above which a screen is tall
  // The boats' group (the menu manager's entity) on a tall screen.
  static constexpr float kTallBoatsScale = 0.9f;
  static constexpr Vector3 kTallBoatsPosition{3.4f, 0, 1.45f};

  // ---- authored ----
  Ref<Entity> boatsObj;  // the entity of the menu manager, parent of the boats
  Ref<RectTransform> selectBuyBtnsRect;
  Ref<RectTransform> skinPanelRect;
  Ref<RectTransform> playBtnRect;
  Ref<RectTransform> get300BtnRect;
  Ref<RectTransform> shopBtnRect;

  // Nothing on a screen up to twice as tall as wide (exactly 2 included).
  void FitScreenSize();
};

}  // namespace hb
