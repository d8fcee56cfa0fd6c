#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace hb {

// The first steps a new player is shown, one short card at a time over play:
// "Drag to move" with a dragging hand on the first bridge, then sneaking up
// behind a guard, then carrying the girl out of the rescue stage. Each card
// goes once the player has done what it says (walked a few steps, taken a
// guard down, picked the girl up) and never comes back: that is remembered in
// the settings file (GameSettings), so a later launch shows only what is left.
// A hero turned back at the last stage's end without the girl is told so each
// time (that one is not remembered). Cards show only while the hero is free
// to move (not in a glide, a pause or a popup's hold).
class FirstStepHints : public Component {
 public:
  enum class Hint { None, Move, Sneak, Girl, NeedTheGirl };

  // ---- authored ----
  Ref<Entity> card;              // the card, shown while a hint is due
  Ref<Text> text;                // its line
  Ref<Entity> hand;              // the dragging hand, shown with the move hint
  float moveDistance = 1.5f;     // units the hero walks for "Drag to move" to count as done
  float needTheGirlTime = 2.5f;  // seconds the turned-back hero is told to carry her
  float handTravel = 70;         // canvas units the hand drags up and back
  float handPeriod = 1.4f;       // seconds of one drag

  // The hint on the card now.
  Hint Shown() const { return shown_; }
  static std::string_view TextOf(Hint hint);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Marks done what the player did this frame; returns the hint now due.
  Hint Due();
  void Show(Hint hint);

  Hint shown_ = Hint::None;
  bool moveStartKnown_ = false;
  Vector3 moveStart_{0, 0, 0};
  double needTheGirlUntil_ = -1;
  Vector2 handRest_{0, 0};
};

// The card under `canvas`, hidden until a hint is due: a dark pill with the
// line and the pointing hand above it, clear of touches (the joystick takes
// them through it).
FirstStepHints& BuildFirstStepHints(Entity& canvas);

}  // namespace hb
