/*
 * Turns SDL controller events into stick and key input for the engine. Start must succeed before
 * SDL reports controllers; Handle then opens each added pad and accepts axis and button events
 * only from pads it holds. The pad map owns the open handles, which are closed on removal or in
 * Stop.
 */
#include "engine/window/SdlGamepads.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

Key KeyOfButton(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::GamepadSouth;
    case SDL_CONTROLLER_BUTTON_START: return Key::GamepadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    default: return Key::Unknown;
  }
}

}  // namespace

bool SdlGamepads::Start() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("Game controllers are off: {}", SDL_GetError());
    return false;
  }
  started_ = true;
  return true;
}

void SdlGamepads::Stop() {
  // Pads are closed while the subsystem still runs. Clearing the map and the flag makes a second
  // Stop, such as the destructor's, do nothing.
  for (const auto& entry : pads_) SDL_GameControllerClose(entry.second);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

Vector2 SdlGamepads::StickFromAxes(int16_t x, int16_t y) {
  const Vector2 raw{static_cast<float>(x) / 32767.0f, -static_cast<float>(y) / 32767.0f};
  // Diagonals and -32768 can exceed length 1, so the length is capped. An x of 16384 gives about
  // 0.5, which becomes (0.5 - 0.2) / 0.8 = 0.375.
  const float length = std::min(glm::length(raw), 1.0f);
  // Returning here also keeps a zero vector away from normalize.
  if (length < kDeadZone) return {0, 0};
  const float scaled = (length - kDeadZone) / (1.0f - kDeadZone);
  return glm::normalize(raw) * scaled;
}

void SdlGamepads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (pad == nullptr) {
        Log::Warning("A game controller could not be opened: {}", SDL_GetError());
        break;
      }
      // An added event carries a device index, while later events carry the instance id, so the
      // map is keyed by the latter.
      const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.contains(id)) {
        SDL_GameControllerClose(pad);  // already open: SDL reports pads found at start-up again
        break;
      }
      pads_[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      Log::Info("Game controller connected: {}", name != nullptr ? name : "unnamed");
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = pads_.find(event.cdevice.which);
      if (it == pads_.end()) break;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      ReleaseAll();
      Log::Info("Game controller disconnected");
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto it = pads_.find(event.caxis.which);
      if (it == pads_.end()) break;
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
      // The event reports one axis; reading both keeps the other half of the stick's position.
      Input::FeedStick(StickFromAxes(SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX),
                                     SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY)));
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (pads_.contains(event.cbutton.which))
        Input::FeedKey(KeyOfButton(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: break;
  }
}

void SdlGamepads::ReleaseAll() {
  Input::FeedStick({0, 0});
  // Only keys currently held get a release.
  for (const Key key : {Key::GamepadSouth, Key::GamepadStart})
    if (Input::GetKey(key)) Input::FeedKey(key, false);
}

}  // namespace hb
