#include "engine/window/WindowSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hb {
namespace {

// Mesa unloads its driver with the last context. Whatever the driver still
// held then reads as leaked to LeakSanitizer (with no module to suppress it
// by), and the next window pays for loading it again. Keeping the loaded DRI
// driver for the life of the process avoids both.
void PinGraphicsDriver() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("/dri/") != std::string_view::npos && name.ends_with("_dri.so"))
          static_cast<std::vector<std::string>*>(found)->emplace_back(name);
        return 0;
      },
      &drivers);
  for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Whether a window at (x, y) of `width` points would show its title bar on a
// display: a corner kept from a monitor since unplugged would not.
bool OnSomeDisplay(int x, int y, int width) {
  const SDL_Point middleOfTop{x + width / 2, y + 8};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&middleOfTop, &bounds)) return true;
  }
  return false;
}

void RequestContext(GraphicsApi api) {
  const bool gles = api == GraphicsApi::OpenGLES;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
}

}  // namespace

WindowSystem::WindowSystem(const WindowOptions& options) : visible_(!options.hidden) {
  // A touch must not also arrive as a mouse click (or the other way round).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());

  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A shown window is drawn into directly, so it needs its own depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  RequestContext(options.api);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = std::max(options.width, 1);
  const int height = std::max(options.height, 1);
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  if (options.x && options.y && OnSomeDisplay(*options.x, *options.y, width)) {
    x = *options.x;
    y = *options.y;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (window_ == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("Cannot open the window: " + reason);
  }
  fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  windowed_ = {x == SDL_WINDOWPOS_CENTERED ? 0 : x, y == SDL_WINDOWPOS_CENTERED ? 0 : y, width, height};
  RememberWindowedPlacement();

  gles_ = options.api == GraphicsApi::OpenGLES;
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr && !gles_) {
    Log::Warning("No OpenGL 3.3 core context ({}); trying OpenGL ES 3", SDL_GetError());
    RequestContext(GraphicsApi::OpenGLES);
    gles_ = true;
    context_ = SDL_GL_CreateContext(window_);
  }
  if (context_ == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("Cannot create an OpenGL context: " + reason);
  }
  SDL_GL_MakeCurrent(window_, context_);
  PinGraphicsDriver();
  gamepads_.Start();
  SetVSync(options.vsync);
  RefreshSize();
  RefreshDpi();
  Log::Info("Window {} x {} points, {} x {} pixels, {:.0f} dpi, {} ({})", space_.windowWidth, space_.windowHeight,
            drawableWidth_, drawableHeight_, Screen::Dpi(), SDL_GetCurrentVideoDriver(),
            gles_ ? "OpenGL ES 3" : "OpenGL 3.3 core");
}

WindowSystem::~WindowSystem() {
  gamepads_.Stop();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Another part of the program may still use SDL (sound decoding, say).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void WindowSystem::BeginFrame() {
  Input::BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        if (Engine::Exists()) Engine::Current().RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MOVED)
          RememberWindowedPlacement();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          input_.ReleaseAll();
          gamepads_.ReleaseAll();
          Input::FeedFocusLost();
        }
        if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || event.window.event == SDL_WINDOWEVENT_MOVED)
          RefreshDpi();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) SetFullscreen(!fullscreen_);
        input_.Handle(event, space_);
        break;
      default:
        input_.Handle(event, space_);
        gamepads_.Handle(event);
        break;
    }
  }
  RefreshSize();
}

void WindowSystem::RememberWindowedPlacement() {
  if (fullscreen_ || !visible_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void WindowSystem::RefreshSize() {
  SDL_GetWindowSize(window_, &space_.windowWidth, &space_.windowHeight);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  drawableWidth_ = std::max(drawableWidth_, 1);
  drawableHeight_ = std::max(drawableHeight_, 1);
  space_.drawableWidth = drawableWidth_;
  space_.drawableHeight = drawableHeight_;
  Screen::SetSize(drawableWidth_, drawableHeight_);
}

// The diagonal density of the window's display; a display that reports none
// (some virtual ones) counts as a common monitor.
void WindowSystem::RefreshDpi() {
  float diagonal = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0))
    diagonal = Screen::kHeadlessDpi;
  Screen::SetDpi(diagonal);
}

void WindowSystem::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_ || !visible_) return;
  RememberWindowedPlacement();
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Fullscreen {} failed: {}", fullscreen ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
  RefreshSize();
}

bool WindowSystem::SetVSync(bool enabled) {
  vsync_ = enabled && SDL_GL_SetSwapInterval(1) == 0;
  if (!enabled) SDL_GL_SetSwapInterval(0);
  return vsync_ == enabled;
}

void WindowSystem::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace hb
