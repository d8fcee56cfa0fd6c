#pragma once

#include <optional>
#include <string>

namespace hb {

// Which OpenGL flavour the window's context is.
enum class GraphicsApi {
  OpenGL,    // 3.3 core; OpenGL ES 3 is tried when it is not available
  OpenGLES,  // ES 3.0
};

// How the game window opens.
struct WindowOptions {
  std::string title = "Hushblade";
  int width = 540;  // screen points (the drawable can be larger on high-DPI screens)
  int height = 960;
  // Top-left corner in screen points; centred when absent, or when it would
  // put the window off every display (a monitor unplugged since).
  std::optional<int> x;
  std::optional<int> y;
  bool fullscreen = false;  // desktop fullscreen; F11 toggles it
  bool resizable = true;
  bool hidden = false;  // offscreen: nothing shown, frames kept for capture (tests, benchmarks)
  bool vsync = true;    // swaps wait for the display when the driver allows it
  GraphicsApi api = GraphicsApi::OpenGL;
};

}  // namespace hb
