#include "engine/window/SdlLibrary.h"

// The definitions below carry SDL's own names, so they must stay inside the
// program: exported, they would stand in for SDL's functions wherever the
// loader binds those names (SDL's own calls, or another library's). SDL's
// headers let DECLSPEC be chosen before they are read; hidden keeps every SDL
// name out of the program's dynamic symbols.
#define DECLSPEC __attribute__((visibility("hidden")))
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <stdexcept>

namespace hb {

// Every SDL function the engine, its tests and its benchmarks call. The
// program defines each one below, so a call to a function missing here does
// not link: there is no SDL to fall back on.
#define HB_SDL_FUNCTIONS(X)        \
  X(SDL_CreateWindow)              \
  X(SDL_DestroyWindow)             \
  X(SDL_GL_CreateContext)          \
  X(SDL_GL_DeleteContext)          \
  X(SDL_GL_GetDrawableSize)        \
  X(SDL_GL_MakeCurrent)            \
  X(SDL_GL_SetAttribute)           \
  X(SDL_GL_SetSwapInterval)        \
  X(SDL_GL_SwapWindow)             \
  X(SDL_GameControllerClose)       \
  X(SDL_GameControllerGetAxis)     \
  X(SDL_GameControllerGetJoystick) \
  X(SDL_GameControllerName)        \
  X(SDL_GameControllerOpen)        \
  X(SDL_GetCurrentVideoDriver)     \
  X(SDL_GetDisplayBounds)          \
  X(SDL_GetDisplayDPI)             \
  X(SDL_GetError)                  \
  X(SDL_GetKeyName)                \
  X(SDL_GetNumVideoDisplays)       \
  X(SDL_GetWindowDisplayIndex)     \
  X(SDL_GetWindowFlags)            \
  X(SDL_GetWindowPosition)         \
  X(SDL_GetWindowSize)             \
  X(SDL_InitSubSystem)             \
  X(SDL_JoystickAttachVirtualEx)   \
  X(SDL_JoystickClose)             \
  X(SDL_JoystickDetachVirtual)     \
  X(SDL_JoystickInstanceID)        \
  X(SDL_JoystickOpen)              \
  X(SDL_JoystickSetVirtualAxis)    \
  X(SDL_JoystickSetVirtualButton)  \
  X(SDL_JoystickUpdate)            \
  X(SDL_PollEvent)                 \
  X(SDL_PushEvent)                 \
  X(SDL_Quit)                      \
  X(SDL_QuitSubSystem)             \
  X(SDL_SetHint)                   \
  X(SDL_SetWindowFullscreen)       \
  X(SDL_WasInit)

// One pointer per function, typed from SDL's own declaration.
struct SdlFunctions {
#define HB_SDL_POINTER(name) decltype(&::name) name = nullptr;
  HB_SDL_FUNCTIONS(HB_SDL_POINTER)
#undef HB_SDL_POINTER
};

namespace {

// dlerror's text for the last failure (it can be empty: a symbol whose value is null).
std::string LoaderReason() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "no reason given by the loader";
}

// The program's SDL: opened by the first call, from any thread, once.
const SdlFunctions& Sdl() {
  static const SdlLibrary library(SdlLibrary::kFileName);
  if (!library.IsOpen()) throw std::runtime_error(library.Error());
  return library.Functions();
}

}  // namespace

SdlLibrary::SdlLibrary(const char* fileName) {
  const std::string failure = std::string("Cannot load ") + fileName + " (SDL2, for the window and game controllers): ";
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error_ = failure + LoaderReason();
    return;
  }
  auto functions = std::make_unique<SdlFunctions>();
#define HB_SDL_RESOLVE(name)                                                   \
  functions->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (functions->name == nullptr) {                                            \
    error_ = failure + LoaderReason();                                         \
    dlclose(handle); /* nothing in it was called */                            \
    return;                                                                    \
  }
  HB_SDL_FUNCTIONS(HB_SDL_RESOLVE)
#undef HB_SDL_RESOLVE
  functions_ = std::move(functions);
}

SdlLibrary::~SdlLibrary() = default;

}  // namespace hb

// SDL's functions, each handing its call to the opened library. Their
// signatures are checked against SDL's headers: a C function declared twice
// with different parameters or results does not compile.
using hb::Sdl;

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  return Sdl().SDL_CreateWindow(title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window) { Sdl().SDL_DestroyWindow(window); }
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) { return Sdl().SDL_GL_CreateContext(window); }
void SDL_GL_DeleteContext(SDL_GLContext context) { Sdl().SDL_GL_DeleteContext(context); }
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) { Sdl().SDL_GL_GetDrawableSize(window, w, h); }
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) { return Sdl().SDL_GL_MakeCurrent(window, context); }
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) { return Sdl().SDL_GL_SetAttribute(attr, value); }
int SDL_GL_SetSwapInterval(int interval) { return Sdl().SDL_GL_SetSwapInterval(interval); }
void SDL_GL_SwapWindow(SDL_Window* window) { Sdl().SDL_GL_SwapWindow(window); }
void SDL_GameControllerClose(SDL_GameController* pad) { Sdl().SDL_GameControllerClose(pad); }
Sint16 SDL_GameControllerGetAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return Sdl().SDL_GameControllerGetAxis(pad, axis);
}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* pad) {
  return Sdl().SDL_GameControllerGetJoystick(pad);
}
const char* SDL_GameControllerName(SDL_GameController* pad) { return Sdl().SDL_GameControllerName(pad); }
SDL_GameController* SDL_GameControllerOpen(int joystickIndex) { return Sdl().SDL_GameControllerOpen(joystickIndex); }
const char* SDL_GetCurrentVideoDriver() { return Sdl().SDL_GetCurrentVideoDriver(); }
int SDL_GetDisplayBounds(int display, SDL_Rect* rect) { return Sdl().SDL_GetDisplayBounds(display, rect); }
int SDL_GetDisplayDPI(int display, float* ddpi, float* hdpi, float* vdpi) {
  return Sdl().SDL_GetDisplayDPI(display, ddpi, hdpi, vdpi);
}
const char* SDL_GetError() { return Sdl().SDL_GetError(); }
const char* SDL_GetKeyName(SDL_Keycode key) { return Sdl().SDL_GetKeyName(key); }
int SDL_GetNumVideoDisplays() { return Sdl().SDL_GetNumVideoDisplays(); }
int SDL_GetWindowDisplayIndex(SDL_Window* window) { return Sdl().SDL_GetWindowDisplayIndex(window); }
Uint32 SDL_GetWindowFlags(SDL_Window* window) { return Sdl().SDL_GetWindowFlags(window); }
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) { Sdl().SDL_GetWindowPosition(window, x, y); }
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) { Sdl().SDL_GetWindowSize(window, w, h); }
int SDL_InitSubSystem(Uint32 flags) { return Sdl().SDL_InitSubSystem(flags); }
int SDL_JoystickAttachVirtualEx(const SDL_VirtualJoystickDesc* desc) { return Sdl().SDL_JoystickAttachVirtualEx(desc); }
void SDL_JoystickClose(SDL_Joystick* joystick) { Sdl().SDL_JoystickClose(joystick); }
int SDL_JoystickDetachVirtual(int deviceIndex) { return Sdl().SDL_JoystickDetachVirtual(deviceIndex); }
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) { return Sdl().SDL_JoystickInstanceID(joystick); }
SDL_Joystick* SDL_JoystickOpen(int deviceIndex) { return Sdl().SDL_JoystickOpen(deviceIndex); }
int SDL_JoystickSetVirtualAxis(SDL_Joystick* joystick, int axis, Sint16 value) {
  return Sdl().SDL_JoystickSetVirtualAxis(joystick, axis, value);
}
int SDL_JoystickSetVirtualButton(SDL_Joystick* joystick, int button, Uint8 value) {
  return Sdl().SDL_JoystickSetVirtualButton(joystick, button, value);
}
void SDL_JoystickUpdate() { Sdl().SDL_JoystickUpdate(); }
int SDL_PollEvent(SDL_Event* event) { return Sdl().SDL_PollEvent(event); }
int SDL_PushEvent(SDL_Event* event) { return Sdl().SDL_PushEvent(event); }
void SDL_Quit() { Sdl().SDL_Quit(); }
void SDL_QuitSubSystem(Uint32 flags) { Sdl().SDL_QuitSubSystem(flags); }
SDL_bool SDL_SetHint(const char* name, const char* value) { return Sdl().SDL_SetHint(name, value); }
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) { return Sdl().SDL_SetWindowFullscreen(window, flags); }
Uint32 SDL_WasInit(Uint32 flags) { return Sdl().SDL_WasInit(flags); }
