#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneSingleton.h"

namespace hb {

// Fits the Gameplay scene's interface to the screen: on a screen more than
// twice as tall as it is wide the merchant's panel would run past the
// sides' safe margins, so it is drawn at 85 %.
class GameplayScreenSizeFitter : public SceneSingleton<GameplayScreenSizeFitter> {
 public:
  static constexpr float kTallScreenRatio = 2;  // height / width above which a screen is tall
  static constexpr float kTallScreenScale = 0.85f;

  Ref<RectTransform> midLevelShopSizeControlRect;

  void Start() override;
};

}  // namespace hb
