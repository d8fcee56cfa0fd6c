#pragma once

#include "engine/core/Engine.h"
#include "engine/render/RenderSurface.h"
#include "engine/window/SdlGamepads.h"
#include "engine/window/SdlInput.h"
#include "engine/window/WindowOptions.h"

struct SDL_Window;

namespace hb {

// Where a window stands on the desktop and how big it is, in screen points.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The game window (SDL2) with its OpenGL context, and the input it receives.
// BeginFrame pumps the window's events: the mouse or first finger and the
// keys and game controllers go to Input, the drawable size and the display's
// density to Screen, closing the window asks the engine to quit, losing the
// focus or being minimised is told to Input (the game pauses), and F11
// toggles fullscreen.
//
// Add it to the engine before any other system, and the GlRenderer after it
// (see engine/window/Platform.h), so the context outlives the renderer.
class WindowSystem : public EngineSystem, public RenderSurface {
 public:
  // Opens the window and makes its context current. Throws std::runtime_error
  // with the reason when no window or context can be had.
  explicit WindowSystem(const WindowOptions& options);
  ~WindowSystem() override;
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  void BeginFrame() override;

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return fullscreen_; }
  // The window's place and size out of fullscreen: the current ones, or those
  // it had before it went fullscreen (what the next run should open with).
  WindowPlacement WindowedPlacement() const { return windowed_; }
  // Asks for swaps to wait for the display; false when the driver refuses.
  bool SetVSync(bool enabled);

  int DrawableWidth() const override { return drawableWidth_; }
  int DrawableHeight() const override { return drawableHeight_; }
  bool IsGles() const override { return gles_; }
  bool IsVisible() const override { return visible_; }
  bool VSyncActive() const override { return vsync_ && visible_; }
  void Present() override;

 private:
  void RefreshSize();
  void RememberWindowedPlacement();
  void RefreshDpi();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  SdlInput input_;
  SdlGamepads gamepads_;
  PointerSpace space_;
  int drawableWidth_ = 1;
  int drawableHeight_ = 1;
  bool gles_ = false;
  bool visible_ = true;
  bool vsync_ = false;
  bool fullscreen_ = false;
  WindowPlacement windowed_;
};

}  // namespace hb
