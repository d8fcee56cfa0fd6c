/*
 * Translates SDL keyboard, mouse and touch events into engine keys and one pointer in drawable
 * pixels. Mouse and touch share that pointer: whichever presses first keeps it until release,
 * tracked by the held flag and the finger id. ReleaseAll ends whatever is still held.
 */
#include "engine/window/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace hb {

Key KeyFromSdl(int32_t keycode) {
  // Relies on Key listing its letters consecutively, as SDL does: SDLK_c is 2 past SDLK_a, so it
  // gives Key::A + 2. The digits work the same way.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (keycode - SDLK_0));
  switch (keycode) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_F3: return Key::F3;
    case SDLK_F11: return Key::F11;
    default: return Key::Unknown;
  }
}

void SdlInput::Handle(const SDL_Event& event, const PointerSpace& space) {
  // Mouse positions come in window points: with 540 points across 1080 pixels, x = 100 becomes
  // 200. The floor of 1 prevents division by zero.
  const float scaleX = static_cast<float>(space.drawableWidth) / static_cast<float>(std::max(space.windowWidth, 1));
  const float scaleY = static_cast<float>(space.drawableHeight) / static_cast<float>(std::max(space.windowHeight, 1));
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so holding a key feeds one press.
      if (event.key.repeat == 0) Input::FeedKey(KeyFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || finger_) break;
      mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
      Input::FeedPointer(mouseHeld_,
                         {static_cast<float>(event.button.x) * scaleX, static_cast<float>(event.button.y) * scaleY});
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      const Vector2 position{static_cast<float>(event.motion.x) * scaleX, static_cast<float>(event.motion.y) * scaleY};
      // A drag keeps the pointer pressed; a hover only moves it.
      mouseHeld_ ? Input::FeedPointer(true, position) : Input::FeedPointerPosition(position);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int64_t id = event.tfinger.fingerId;
      // Only a new touch can claim the pointer, so a finger already resting does not take over
      // when the first lifts.
      if (event.type == SDL_FINGERDOWN && !finger_ && !mouseHeld_) finger_ = id;
      if (finger_ != id) break;  // a second finger is not the pointer
      // Finger positions are fractions of the window.
      const Vector2 position{event.tfinger.x * static_cast<float>(space.drawableWidth),
                             event.tfinger.y * static_cast<float>(space.drawableHeight)};
      const bool held = event.type != SDL_FINGERUP;
      Input::FeedPointer(held, position);
      if (!held) finger_.reset();
      break;
    }
    default: break;
  }
}

void SdlInput::ReleaseAll() {
  // Must run before the state is cleared; the release lands at the last known position.
  if (finger_ || mouseHeld_) Input::FeedPointer(false, Input::PointerPosition());
  finger_.reset();
  mouseHeld_ = false;
  // Covers every key between Unknown and Count, including those fed by controllers.
  for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count); ++k)
    if (Input::GetKey(static_cast<Key>(k))) Input::FeedKey(static_cast<Key>(k), false);
}

}  // namespace hb
