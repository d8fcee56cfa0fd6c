#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/window/HeadlessWindow.h"
#include "engine/window/WindowOptions.h"
#include "engine/window/WindowSystem.h"

namespace hb {

// Installs the window and input backend. Add it first: its BeginFrame reads
// the input every other system sees. Throws std::runtime_error (with the
// reason) when no window or OpenGL context can be opened.
WindowSystem& AddWindowSystem(Engine& engine, const WindowOptions& options);
// Installs the OpenGL renderer for `window`. Add it last: its EndFrame draws
// what the other systems and the interface left for the frame.
Renderer& AddGlRenderer(Engine& engine, WindowSystem& window);

// The headless twins: a fixed screen size with scripted input, and a renderer
// that draws nothing.
HeadlessWindow& AddHeadlessWindow(Engine& engine, int width = Screen::kDefaultWidth,
                                  int height = Screen::kDefaultHeight);
Renderer& AddNullRenderer(Engine& engine);

}  // namespace hb
