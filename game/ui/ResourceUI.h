#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace hb {

class Entity;

// A resource counter: a tab that slides in from the right edge of the screen,
// shows a number next to an icon and slides away again. Its width follows the
// number of digits: up to three digits share one width, and every further
// digit moves the tab left by spacePerDigit and the number right by half of it.
// All positions are anchored positions in canvas units; speeds are units/s.
class ResourceUI : public Component {
 public:
  enum class State { Hidden = 0, Shown = 1, Hiding = 2, Showing = 3 };

  // Seconds a counter stays after a count before it slides out.
  static inline float showingTime = 3;
  // While true no counter slides out. Process-wide: it survives scene loads.
  static inline bool Locked = false;

  // ---- authored ----
  Ref<Entity> gameObj;
  Ref<RectTransform> rt;        // the tab; its anchored x slides
  Ref<RectTransform> iconRect;  // where flying coins land
  Ref<RectTransform> textRect;  // the number
  Ref<Text> amountText;
  float posXZeroDigit = 0;  // tab x for a zero-width number
  float posY = 0;
  float posXHidden = 0;  // tab x at and beyond which the counter is off screen
  float spacePerDigit = 40;
  float hideSpeed = 1500;
  float textPosXZeroDigit = 0;  // number x for a zero-width number
  float textPosY = 0;

  // ---- state ----
  int32_t amountShown = 0;
  float posX = 0;      // shown tab x for the current digit count
  float textPosX = 0;  // number x for the current digit count
  State state = State::Hidden;
  RoutineHandle hidingShowingCoroutine;

  RectTransform* IconRect() const { return iconRect.Get(); }

  // Writes `amount` in plain decimal (a leading minus, no grouping).
  void ShowAmount(int32_t amount);
  // posX and textPosX from the digit count of amountShown.
  void UpdatePosX();
  // UpdatePosX, then places the tab and the number there.
  void FitSize();
  // Slides in; replaces a slide still running.
  void Show();
  // Slides out after `delay` seconds, unless Locked; replaces a slide still running.
  void Hide(float delay);

  Routine IShow();
  Routine IHide(float delay);

 protected:
  // Replaces the running slide with `slide`.
  void StartSlide(Routine slide);
  void PlaceTab(float x);
};

}  // namespace hb
