#include "engine/window/Platform.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

#include <memory>

namespace hb {

WindowSystem& AddWindowSystem(Engine& engine, const WindowOptions& options) {
  return engine.AddSystem(std::make_unique<WindowSystem>(options));
}

// Renderers are registered under their base type: that is the type components look up.
Renderer& AddGlRenderer(Engine& engine, WindowSystem& window) {
  return engine.AddSystem<Renderer>(std::make_unique<GlRenderer>(window));
}

HeadlessWindow& AddHeadlessWindow(Engine& engine, int width, int height) {
  return engine.AddSystem(std::make_unique<HeadlessWindow>(width, height));
}

Renderer& AddNullRenderer(Engine& engine) { return engine.AddSystem<Renderer>(std::make_unique<NullRenderer>()); }

}  // namespace hb
