#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace hb {

// How window coordinates map to drawable pixels (they differ on high-DPI screens).
struct PointerSpace {
  int windowWidth = 1;  // screen points
  int windowHeight = 1;
  int drawableWidth = 1;  // pixels
  int drawableHeight = 1;
};

// Turns SDL events into the engine's Input: the primary pointer is the left
// mouse button or the first finger down, in drawable pixels (origin top left).
// Mouse events SDL makes up from touches are ignored, so a tap counts once.
class SdlInput {
 public:
  void Handle(const SDL_Event& event, const PointerSpace& space);
  // The window lost focus: nothing stays held.
  void ReleaseAll();

 private:
  std::optional<int64_t> finger_;  // the finger that is the pointer
  bool mouseHeld_ = false;
};

// The engine key of an SDL key code (Key::Unknown for keys the game does not use).
Key KeyFromSdl(int32_t keycode);

}  // namespace hb
