#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace hb {

// Game controllers through SDL's game-controller interface, plugged in before
// the start or at any time after. The left stick feeds Input::Stick, the
// south face button (A on most pads) and Start feed Key::GamepadSouth and
// Key::GamepadStart, the directional pad the arrow keys. Several pads may be
// plugged in; the one touched last drives the stick.
class SdlGamepads {
 public:
  // Stick deflections below this fraction of the full range count as rest:
  // worn sticks never centre exactly.
  static constexpr float kDeadZone = 0.2f;

  // Starts SDL's game-controller subsystem; false (logged) when it cannot.
  bool Start();
  // Closes every pad and the subsystem (also at destruction).
  void Stop();
  ~SdlGamepads() { Stop(); }

  // Takes the controller events among the window's events.
  void Handle(const SDL_Event& event);
  // The window lost focus: the stick reads rest and no button stays held.
  void ReleaseAll();

  int Connected() const { return static_cast<int>(pads_.size()); }
  // A raw axis pair (-32768..32767 each, y down as SDL gives it) as the stick
  // the game reads: y up, the dead zone removed and the rest rescaled to 0..1.
  static Vector2 StickFromAxes(int16_t x, int16_t y);

 private:
  std::map<int32_t, _SDL_GameController*> pads_;  // by joystick instance id
  bool started_ = false;
};

}  // namespace hb
