/*
 * Turns pointer and key reports into one-frame edges by comparing each report with the held state
 * kept from the last one.
 */
#include "engine/platform/Input.h"

namespace hb {

void Input::BeginFrame() {
  // A consumed press stays consumed through the frame of its release.
  if (state_.pointerUp || !state_.pointerHeld) state_.pointerConsumed = false;
  state_.pointerDown = false;
  // Cleared only after the test above has read it.
  state_.pointerUp = false;
  state_.keyDown.fill(false);
  state_.focusLost = false;
}

void Input::FeedPointer(bool held, const Vector2& position) {
  if (observer_ != nullptr) observer_->OnPointer(held, position);
  state_.pointerPosition = position;
  // A press and a release fed in the same frame leave both edges set and pointerHeld false, so a
  // quick click is not lost.
  if (held && !state_.pointerHeld) {
    state_.pointerDown = true;
    state_.pointerConsumed = false;
  }
  if (!held && state_.pointerHeld) state_.pointerUp = true;
  state_.pointerHeld = held;
}

void Input::FeedPointerPosition(const Vector2& position) {
  if (observer_ != nullptr) observer_->OnPointerPosition(position);
  state_.pointerPosition = position;
}

void Input::FeedKey(Key key, bool held) {
  // Key::Count would index one past the end of the key arrays; both values are dropped before the
  // observer sees them.
  if (key == Key::Unknown || key == Key::Count) return;
  if (observer_ != nullptr) observer_->OnKey(key, held);
  if (held && !state_.keyHeld[Index(key)]) state_.keyDown[Index(key)] = true;
  state_.keyHeld[Index(key)] = held;
}

void Input::FeedStick(const Vector2& direction) {
  state_.stick = direction;
  if (observer_ != nullptr) observer_->OnStick(direction);
}

void Input::FeedFocusLost() {
  state_.focusLost = true;
  if (observer_ != nullptr) observer_->OnFocusLost();
}

}  // namespace hb
