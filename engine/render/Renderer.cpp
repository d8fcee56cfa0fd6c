#include "engine/render/Renderer.h"

namespace hb {

Renderer* Renderer::Current() { return Engine::Exists() ? Engine::Current().GetSystem<Renderer>() : nullptr; }

}  // namespace hb
