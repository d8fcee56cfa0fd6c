#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace hb {

// The window's headless twin: no window, a fixed screen size, and input that
// only scripts feed (after this system's BeginFrame has cleared last frame's edges).
class HeadlessWindow : public EngineSystem {
 public:
  explicit HeadlessWindow(int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight) {
    Screen::SetSize(width, height);
    Screen::SetDpi(Screen::kHeadlessDpi);
  }
  void BeginFrame() override { Input::BeginFrame(); }
};

}  // namespace hb
