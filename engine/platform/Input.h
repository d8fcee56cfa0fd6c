#pragma once

#include "engine/core/Math.h"

#include <array>

namespace hb {

// The keys stay laid out by kind, several to a line.
// clang-format off
enum class Key {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right,
  Space, Enter, Escape, Backspace, Tab, F3, F11,
  GamepadSouth, GamepadStart,  // a game controller's A (south face) and Start buttons
  Count
};
// clang-format on

struct InputState {
  bool pointerDown = false;
  bool pointerHeld = false;
  bool pointerUp = false;
  bool pointerConsumed = false;
  Vector2 pointerPosition{0, 0};
  std::array<bool, static_cast<size_t>(Key::Count)> keyDown{};
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{};
  Vector2 stick{0, 0};     // a game controller's left stick: x right, y up, length 0..1
  bool focusLost = false;  // the window lost the focus or was minimised this frame
};

// Told of every input fed to Input, in the order fed (the recorder of a run's
// inputs). Feeds that change nothing are told too: replayed, they change
// nothing again.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void OnPointer(bool held, const Vector2& position) = 0;
  virtual void OnPointerPosition(const Vector2& position) = 0;
  virtual void OnKey(Key key, bool held) = 0;
  virtual void OnStick(const Vector2& direction) = 0;
  virtual void OnFocusLost() = 0;
};

// The primary pointer (mouse or first finger) and the keyboard, as read at the
// start of the frame. Positions are window pixels, origin at the top left.
//
// A press that lands on an interface element is consumed by the interface:
// PointerConsumed() stays true from its down to its up, and game controls such
// as the joystick ignore it.
class Input {
 public:
  static bool GetPointerDown() { return state_.pointerDown; }
  static bool GetPointer() { return state_.pointerHeld; }
  static bool GetPointerUp() { return state_.pointerUp; }
  static Vector2 PointerPosition() { return state_.pointerPosition; }
  static bool PointerConsumed() { return state_.pointerConsumed; }
  static void ConsumePointer() { state_.pointerConsumed = true; }

  static bool GetKeyDown(Key key) { return state_.keyDown[Index(key)]; }
  static bool GetKey(Key key) { return state_.keyHeld[Index(key)]; }
  // The left stick of a game controller, past its dead zone: zero at rest.
  static Vector2 Stick() { return state_.stick; }
  // The player turned to another window or minimised this one (as a phone
  // game is sent to the background): the game pauses.
  static bool FocusLost() { return state_.focusLost; }

  // Backends (window, headless script) feed the state. BeginFrame clears the
  // edges of the previous frame; feeds then set this frame's.
  static void BeginFrame();
  static void FeedPointer(bool held, const Vector2& position);
  static void FeedPointerPosition(const Vector2& position);
  static void FeedKey(Key key, bool held);
  static void FeedStick(const Vector2& direction);
  static void FeedFocusLost();
  static void Reset() { state_ = InputState(); }
  // One observer at a time; nullptr for none.
  static void SetObserver(InputObserver* observer) { observer_ = observer; }

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  static inline InputState state_;
  static inline InputObserver* observer_ = nullptr;
};

}  // namespace hb
