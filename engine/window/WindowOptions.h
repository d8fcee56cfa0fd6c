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
  // Threads of Mesa's software rasterizer (llvmpipe), which otherwise starts
  // one per core. A stage frame at 1080 x 1920 is nearly as fast with 8 as
  // with 15 and much faster than with 4 (docs/rendering.md), and the spare
  // cores stay free for the game and everything else. LP_NUM_THREADS in the
  // environment wins; 0 leaves Mesa's own choice. No effect on a graphics
  // processor.
  int softwareRasterizerThreads = 8;
};

}  // namespace hb
