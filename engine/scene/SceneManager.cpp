/*
 * Swaps scenes by name and forwards the frame passes to the active and the persistent scene. A
 * load request only fills pending_; ProcessLoads moves it to ready and then activates it, while
 * LoadSceneNow goes straight to Activate.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"

namespace hb {

SceneManager::SceneManager(RoutineScheduler& routines)
    : routines_(routines),
      active_(std::make_unique<Scene>("Empty")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  // The active scene goes first: its components may still reach persistent ones.
  active_.reset();
  persistent_.reset();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void SceneManager::LoadScene(const std::string& name) {
  if (auto op = LoadAsync(name)) {
    // Marks the load ready at once, so the next ProcessLoads activates it. A plain LoadAsync needs
    // two calls: the first sets 0.9, the second activates.
    op->progress = 0.9f;
    op->allowSceneActivation = true;
  }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '{}' is not registered", name);
    return nullptr;
  }
  // There is one pending slot, so a newer request takes the place of one not yet activated.
  pending_ = std::make_shared<AsyncOperation>();
  pending_->sceneName = name;
  return pending_;
}

void SceneManager::LoadSceneNow(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '{}' is not registered", name);
    return;
  }
  Activate(name);
}

void SceneManager::StartAndUpdate() {
  ForEachLoadedScene([](Scene& scene) { scene.StartAndUpdate(); });
}

void SceneManager::LateUpdate() {
  ForEachLoadedScene([](Scene& scene) { scene.LateUpdate(); });
}

void SceneManager::DestroyPending() {
  ForEachLoadedScene([](Scene& scene) { scene.DestroyPending(); });
}

void SceneManager::FreeDestroyed() {
  ForEachLoadedScene([](Scene& scene) { scene.FreeDestroyed(); });
}

void SceneManager::ProcessLoads() {
  if (!pending_) return;
  if (pending_->progress < 0.9f) {
    // Building a scene is synchronous here, so the load is ready one frame after the request.
    pending_->progress = 0.9f;
    return;
  }
  if (!pending_->allowSceneActivation) return;
  // Empties pending_ before activation, so a load requested by a hook or builder during Activate
  // is kept for a later frame.
  std::shared_ptr<AsyncOperation> op = std::move(pending_);
  Activate(op->sceneName);
  op->progress = 1;
  op->isDone = true;
}

void SceneManager::Activate(const std::string& name) {
  active_->DestroyAll();
  routines_.Sweep();  // stopped routine frames go before the components they belong to
  active_->FreeDestroyed();
  active_ = std::make_unique<Scene>(name);
  ++loadCount_;
  // The new scene is already active_ here, so lookups made while building or waking reach it. The
  // bracket holds back waking until the builder has placed everything. The name must be
  // registered, as at() throws otherwise.
  active_->BeginConstruction();
  builders_.at(name)(*active_);
  active_->EndConstruction();
}

void SceneManager::DontDestroyOnLoad(Entity& root) {
  if (root.Parent() != nullptr) {
    Log::Warning("DontDestroyOnLoad works on root entities only ('{}' has a parent)", root.Name());
    return;
  }
  // A root that is already persistent stays where it is, because MoveRootTo ignores a move to the
  // same scene.
  root.GetScene().MoveRootTo(root, *persistent_);
}

Entity* SceneManager::Find(std::string_view path) const {
  if (Entity* found = active_->Find(path)) return found;
  return persistent_->Find(path);
}

}  // namespace hb
