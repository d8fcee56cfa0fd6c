/*
 * Shrinks the merchant's panel once, at start, on tall screens: 1080 x 2400 gives 2.22 and scales
 * it, 1080 x 1920 gives 1.78 and does not.
 */
#include "game/merchant/GameplayScreenSizeFitter.h"

#include "engine/platform/Screen.h"
#include "engine/scene/Transform.h"

namespace hb {

void GameplayScreenSizeFitter::Start() {
  if (!midLevelShopSizeControlRect || Screen::Width() <= 0) return;
  const float ratio = static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width());
  if (ratio > kTallScreenRatio) midLevelShopSizeControlRect->GetTransform().SetLocalScale(Vector3(kTallScreenScale));
}

}  // namespace hb
