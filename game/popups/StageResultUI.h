#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace hb {

// The banner shown when the hero leaves a guarded stage of a normal mission:
// a kill line, an alarm line and, for a perfect stage, a badge, each rising
// in and fading out in turn. Every element carries a CanvasGroup (the two
// lines on their Text's entity) and is moved by its RectTransform's anchored y.
class StageResultUI : public Component {
 public:
  // ---- authored ----
  Ref<Text> casualtyText;
  Ref<Text> alarmText;
  Ref<CanvasGroup> ghostCanvasGroup;     // no kill, never detected
  Ref<CanvasGroup> assassinCanvasGroup;  // every guard killed, never detected
  Vector4 red{1, 0.3f, 0.3f, 1};         // bad news
  Vector4 green{0.45f, 0.9f, 0.35f, 1};  // good news
  // Local heights of an element at the start of its entry, at the end of it,
  // and at the end of its fade (canvas units).
  float y0 = -60;
  float y1 = 0;
  float y2 = 60;
  float T0 = 0.3f;  // seconds of the entry, y0 -> y1
  float T1 = 1.2f;  // seconds of the fade, y1 -> y2

  // The stage's rating: guards left standing, guards killed, whether the hero
  // was detected at least once.
  void Show(int alive, int casualties, bool detected);

  // The kill line, the alarm line, then the badge if there is one.
  Routine IPlayAnim(Ref<CanvasGroup> badge);
  Routine IShowThenFade(Ref<CanvasGroup> group);
};

}  // namespace hb
