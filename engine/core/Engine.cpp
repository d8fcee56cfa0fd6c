#include "engine/core/Engine.h"

#include "engine/core/Time.h"

#include <cassert>

namespace hb {
namespace {
// A long hitch is not caught up step by step: at most this many fixed steps a frame.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

// Engine::Engine() is in engine/scene/EngineSetup.cpp.

Engine::~Engine() {
  sceneLoop_.reset();
  scenes_ = nullptr;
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
  // The first system clears the input edges of the previous frame; backends
  // feed this frame's input in their BeginFrame.
  for (auto& system : systems_) system->BeginFrame();

  fixedAccumulator_ += Time::DeltaTime();
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    for (auto& system : systems_) system->FixedStep(Time::kFixedDeltaTime);
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;

  sceneLoop_->StartAndUpdate();
  routines_->ResumeAll();
  sceneLoop_->LateUpdate();
  sceneLoop_->DestroyPending();
  routines_->Sweep();
  sceneLoop_->FreeDestroyed();
  sceneLoop_->ProcessLoads();

  for (auto& system : systems_) system->EndFrame();
}

void Engine::RunFixedFrames(long frames) {
  for (long i = 0; i < frames && !quitRequested_; ++i) RunFrame(Time::kFixedDeltaTime);
}

}  // namespace hb
