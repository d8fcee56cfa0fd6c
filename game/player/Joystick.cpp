/*
 * Turns a finger, the movement keys or a controller stick into an angle and a speed for the hero.
 * Each Update takes one path: a new touch is anchored, a held one is dragged, a lifted one is
 * released, and without a touch the keys or stick drive. The paths share angle and
 * speedPercentage, and end in TryMove or StopMoving.
 */
#include "game/player/Joystick.h"

#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "game/core/MissionPorts.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovementController.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

PlayerMovementController* Mover() {
  Player* player = Player::Instance();
  return player != nullptr ? player->MovementController() : nullptr;
}

}  // namespace

void Joystick::Update() {
  const MissionPhase& phase = MissionPhase::Get();
  const Player* player = Player::Instance();
  // Level-design mode passes this test even in stasis, so the hero can be moved there in that
  // phase.
  if (!phase.IsInLevelDesignMode() && phase.GetMovementProtocol() == MovementProtocol::InStasis) return;
  if (player == nullptr || !player->Moveable || player->IsDead) return;

  if (!pressed) {
    if (Input::GetPointerDown() && !Input::PointerConsumed()) {
      Press(Canvas::WindowToCanvas(Input::PointerPosition()));
      // This frame only sets the anchor; movement starts with the next frame's Drag.
      return;
    }
    DriveWithKeysOrStick();
    return;
  }
  if (!Input::GetPointer()) {
    Release();
    return;
  }
  Drag(Canvas::WindowToCanvas(Input::PointerPosition()));
}

void Joystick::Press(const Vector2& position) {
  pressed = true;
  keysDriving_ = false;  // the finger takes over
  anchor = position;
  if (joystickUITransf) joystickUITransf->SetPosition(anchor);
  if (joystickUIObj && !MissionPhase::Get().IsInRecordingMode()) joystickUIObj->SetActive(true);
}

void Joystick::Drag(const Vector2& position) {
  offset = position - anchor;
  float length = glm::length(offset);
  if (length > radius) {
    // Scales the offset back to the rim and keeps its direction: (160, 0) with radius 120 becomes
    // (120, 0). The length test avoids a division by nearly zero when radius itself is tiny.
    offset = (length < 1e-5f ? Vector2(0) : offset / length) * radius;
    length = radius;
  }
  if (joystickBtnTransf) joystickBtnTransf->anchoredPosition = offset;
  angle = std::atan2(offset.y, offset.x);
  // Full speed from two thirds of the radius.
  speedPercentage = std::min(length * 1.5f / radius, 1.0f);
  // With radius 120, a 40 unit drag gives speed 0.5, and 80 or more gives 1.
  if (PlayerMovementController* mover = Mover()) mover->TryMove(angle, speedPercentage);
}

void Joystick::Release() {
  pressed = false;
  keysDriving_ = false;
  if (joystickUIObj) joystickUIObj->SetActive(false);
  if (joystickBtnTransf) joystickBtnTransf->anchoredPosition = Vector2(0);
  if (PlayerMovementController* mover = Mover()) mover->StopMoving();
}

Vector2 Joystick::KeyDirection() const {
  auto held = [this](Key arrow, Key letter) { return Input::GetKey(arrow) || (letterKeys && Input::GetKey(letter)); };
  const float x = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  const float y = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  return {x, y};
}

void Joystick::DriveWithKeysOrStick() {
  Vector2 direction = KeyDirection();
  float speed = 1;
  // Held keys win over the stick, and keep speed at 1 even on a diagonal, since only the angle is
  // taken from the direction.
  if (direction == Vector2(0)) {
    // A game controller's stick, as a thumb on the screen: full speed from
    // two thirds of its travel.
    direction = Input::Stick();
    speed = std::min(glm::length(direction) * 1.5f, 1.0f);
  }
  if (direction == Vector2(0)) {
    // StopMoving is sent once, on the frame the input ends, and not on every idle frame.
    if (!keysDriving_) return;
    keysDriving_ = false;
    if (PlayerMovementController* mover = Mover()) mover->StopMoving();
    return;
  }
  keysDriving_ = true;
  angle = std::atan2(direction.y, direction.x);
  speedPercentage = speed;
  if (PlayerMovementController* mover = Mover()) mover->TryMove(angle, speedPercentage);
}

}  // namespace hb
