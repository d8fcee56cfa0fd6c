#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

#include <cassert>

namespace hb {
namespace {
// A long hitch is not caught up step by step: at most this many fixed steps a frame.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine() {
  assert(current_ == nullptr && "one Engine at a time");
  current_ = this;
  Time::Reset();
  Input::Reset();
  routines_ = std::make_unique<RoutineScheduler>();
  scenes_ = std::make_unique<SceneManager>(*routines_);
}

Engine::~Engine() {
  scenes_.reset();
  routines_.reset();
  // Systems go last: components unregister from them while their scenes die.
  while (!systems_.empty()) systems_.pop_back();
  current_ = nullptr;
}

Engine& Engine::Current() {
  assert(current_ != nullptr && "no Engine exists");
  return *current_;
}

void Engine::RunFrame(float realSeconds) {
  Time::Advance(realSeconds);
  Input::BeginFrame();  // backends feed this frame's input in their BeginFrame
  for (auto& system : systems_) system->BeginFrame();

  fixedAccumulator_ += Time::DeltaTime();
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    for (auto& system : systems_) system->FixedStep(Time::kFixedDeltaTime);
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;

  scenes_->ForEachLoadedScene([](Scene& scene) { scene.StartAndUpdate(); });
  routines_->ResumeAll();
  scenes_->ForEachLoadedScene([](Scene& scene) { scene.LateUpdate(); });
  scenes_->ForEachLoadedScene([](Scene& scene) { scene.DestroyPending(); });
  routines_->Sweep();
  scenes_->ForEachLoadedScene([](Scene& scene) { scene.FreeDestroyed(); });
  scenes_->ProcessLoads();

  for (auto& system : systems_) system->EndFrame();
}

void Engine::RunFixedFrames(long frames) {
  for (long i = 0; i < frames && !quitRequested_; ++i) RunFrame(Time::kFixedDeltaTime);
}

}  // namespace hb
