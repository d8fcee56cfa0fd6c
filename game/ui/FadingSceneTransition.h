#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

#include <functional>

namespace hb {

// A full-screen fade to black and back. The black image takes every touch
// from the first frame of the fade to its last, so nothing underneath can be
// tapped while the view changes.
class FadingSceneTransition : public Component {
 public:
  // Seconds of each half of the fade.
  static inline float fadingTime = 1;

  // Full-screen, black, a raycast target; enabled only while fading (authored).
  Ref<Image> blackScreenImg;

  // Fades in, calls `callback` while the screen is fully black, fades out.
  void FadeInAndOut(std::function<void()> callback);

  Routine IFadeInAndOut(std::function<void()> callback);

 private:
  void SetAlpha(float alpha);
};

}  // namespace hb
