#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneSingleton.h"

namespace hb {

// A floating on-screen joystick: the finger (or mouse) that goes down away
// from the interface places it, and its drag becomes a direction angle and a
// speed fraction handed to the hero's TryMove every frame. The arrow keys
// (and W, A, S, D unless the developer keys own the letters) push it at full
// deflection through the same path, and a game controller's left stick by as
// far as it is pushed.
//
// Positions are canvas units (origin bottom left, y up): the pixels of the
// 1080 × 1920 reference, so the feel is the same on every window size.
class Joystick : public SceneSingleton<Joystick> {
 public:
  Ref<Entity> joystickUIObj;             // the graphic, shown while a finger is down
  Ref<RectTransform> joystickUITransf;   // placed at the touch-down point
  Ref<RectTransform> joystickBtnTransf;  // the knob; its offset from the centre
  float radius = 120;                    // the knob's travel limit
  bool pressed = false;
  Vector2 anchor{0, 0};       // where the finger went down
  Vector2 offset{0, 0};       // finger minus anchor, clamped to radius
  float angle = 0;            // radians, from screen +x towards screen +y
  float speedPercentage = 0;  // 0..1; 1 from two thirds of the radius
  // W, A, S, D move the hero as well as the arrows (off when --dev gives the
  // letters to the developer keys).
  bool letterKeys = true;

  // Lifts the finger: hides the graphic, centres the knob and stops the hero.
  void Release();

  void Update() override;

 private:
  void Press(const Vector2& position);
  void Drag(const Vector2& position);
  // Direction of the held movement keys; zero when none (or opposite ones) are held.
  Vector2 KeyDirection() const;
  void DriveWithKeysOrStick();

  bool keysDriving_ = false;  // the keyboard or the stick moved the hero in the last frame
};

}  // namespace hb
