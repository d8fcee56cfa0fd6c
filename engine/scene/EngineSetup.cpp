// The engine's construction: the parts it makes above engine/core, which
// engine/core may not name (it includes no other engine folder).
#include "engine/core/Engine.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneManager.h"

#include <cassert>
#include <memory>

namespace hb {
namespace {

// The first system of every engine: clears the previous frame's input edges
// before the backends (window, input script) feed this frame's.
class InputFrame : public EngineSystem {
 public:
  void BeginFrame() override { Input::BeginFrame(); }
};

}  // namespace

Engine::Engine() {
  assert(current_ == nullptr && "one Engine at a time");
  current_ = this;
  Time::Reset();
  Input::Reset();
  AddSystem(std::make_unique<InputFrame>());
  routines_ = std::make_unique<RoutineScheduler>();
  auto scenes = std::make_unique<SceneManager>(*routines_);
  scenes_ = scenes.get();
  sceneLoop_ = std::move(scenes);
}

}  // namespace hb
