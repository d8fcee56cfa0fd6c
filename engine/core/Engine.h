#pragma once

#include "engine/core/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hb {

// A platform service driven by the frame loop (input, physics, audio, renderer).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of the frame, before anything else (input is read here).
  virtual void BeginFrame() {}
  // One fixed step of game time (physics; trigger contacts are delivered here).
  virtual void FixedStep(float /*seconds*/) {}
  // After the frame's scene work (rendering, audio mixing).
  virtual void EndFrame() {}
};

// The engine instance: scenes, routines, platform systems and the frame loop.
// One exists at a time; Engine::Current() reaches it.
//
// One frame: input -> fixed physics steps -> Update -> routines -> LateUpdate ->
// deferred destruction -> scene loads -> render.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists() { return current_ != nullptr; }

  SceneManager& Scenes() { return *scenes_; }
  RoutineScheduler& Routines() { return *routines_; }

  // Systems run in the order added; the engine owns them.
  template <typename T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemsByType_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <typename T>
  T* GetSystem() const {
    auto it = systemsByType_.find(typeid(T));
    return it != systemsByType_.end() ? static_cast<T*>(it->second) : nullptr;
  }

  // Runs one frame covering `realSeconds` of real time.
  void RunFrame(float realSeconds);
  // Runs frames of a fixed step (headless): `frames` frames of 1/60 s.
  void RunFixedFrames(long frames);

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  static inline Engine* current_ = nullptr;

  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
};

}  // namespace hb
