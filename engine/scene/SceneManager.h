#pragma once

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace hb {

// Progress of an asynchronous scene load. `progress` reaches 0.9 when the new
// scene is ready; it is activated once `allowSceneActivation` is true, after
// which progress is 1 and `isDone` is true.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
};

// Scenes are registered builder functions. A load is a full swap: the old scene
// is destroyed and the new one built; entities moved to the persistent scene
// (DontDestroyOnLoad) survive it. The engine makes one and drives its passes
// (SceneLoop).
class SceneManager : public SceneLoop {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  explicit SceneManager(RoutineScheduler& routines);
  ~SceneManager() override;

  void Register(const std::string& name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

  // Loads at the end of the current frame. An unknown name is logged and ignored.
  void LoadScene(const std::string& name);
  // Starts a load whose activation can be held back; nullptr for an unknown name.
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
  // Builds the scene now, replacing the active one (start-up and tests).
  void LoadSceneNow(const std::string& name);

  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  int LoadCount() const { return loadCount_; }

  // Moves a root entity into the persistent scene, so scene loads keep it.
  void DontDestroyOnLoad(Entity& root);

  // First component of type T on an active entity of any loaded scene.
  template <typename T>
  T* FindFirst() const {
    if (T* found = active_->FindFirst<T>()) return found;
    return persistent_->FindFirst<T>();
  }
  // Entity by path in the active scene, then in the persistent one.
  Entity* Find(std::string_view path) const;
  template <typename Fn>
  void ForEachLoadedScene(Fn&& fn) {
    fn(*active_);
    fn(*persistent_);
  }

  // Frame loop: each pass runs over the active scene, then the persistent one.
  void StartAndUpdate() override;
  void LateUpdate() override;
  void DestroyPending() override;
  void FreeDestroyed() override;
  // Frame loop, after deferred destruction: advances the pending load.
  void ProcessLoads() override;

 private:
  void Activate(const std::string& name);

  RoutineScheduler& routines_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::shared_ptr<AsyncOperation> pending_;
  int loadCount_ = 0;
};

}  // namespace hb
