#pragma once

#include "engine/core/RoutineScheduler.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hb {

class SceneManager;  // engine/scene/SceneManager.h: include it to use Engine::Scenes()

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

// The scene model's part of the frame loop: its passes over every loaded scene.
// engine/scene's SceneManager is the one; the engine drives it through this
// interface, so engine/core names no scene type.
class SceneLoop {
 public:
  virtual ~SceneLoop() = default;
  virtual void StartAndUpdate() = 0;  // the Start pass, then the Update pass
  virtual void LateUpdate() = 0;
  virtual void DestroyPending() = 0;  // deferred destruction
  virtual void FreeDestroyed() = 0;   // memory of what was destroyed
  virtual void ProcessLoads() = 0;    // the pending scene load
};

// The engine instance: scenes, routines, platform systems and the frame loop.
// One exists at a time; Engine::Current() reaches it.
//
// One frame: input -> fixed physics steps -> Update -> routines -> LateUpdate ->
// deferred destruction -> scene loads -> render.
class Engine {
 public:
  // Makes the parts above engine/core: the scene model and the input state's
  // frame start. Defined with the scene model, in engine/scene/EngineSetup.cpp.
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
  std::unique_ptr<SceneLoop> sceneLoop_;  // the scene model, owned through its loop
  SceneManager* scenes_ = nullptr;        // the same object
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
};

}  // namespace hb
