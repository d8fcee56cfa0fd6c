#pragma once

#include "engine/scene/Entity.h"
#include "engine/scene/EventChannel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Prefab;

// Owns a tree of entities and calls their components' hooks. Entities built
// while the scene or a prefab is under construction wake together when the
// outermost construction ends, so a component's Awake sees its whole prefab.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }

  // A new entity under `parent` (a root when nullptr), at the parent's origin.
  Entity& CreateEntity(std::string name, Entity* parent = nullptr);
  // Builds a fresh entity tree from a prefab under `parent` (or as a root).
  // Returns nullptr if the new root destroyed itself while waking.
  Entity* Instantiate(const Prefab& prefab, Entity* parent = nullptr);

  // Brackets a batch of entity creation; see the class comment.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  const std::vector<std::unique_ptr<Entity>>& Roots() const { return roots_; }
  // What happened in this scene, for whoever listens (see EventChannel).
  EventChannel& Events() { return events_; }
  // Entity by a '/'-separated path from a root, or nullptr.
  Entity* Find(std::string_view path) const;
  // First component of type T on an active entity, in tree order.
  template <typename T>
  T* FindFirst() const {
    for (const auto& root : roots_)
      if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
  }
  // Calls `visit` for every live entity, depth first; return false to skip the subtree.
  void ForEachEntity(const std::function<bool(Entity&)>& visit) const;

  // Destruction: deferred to the end of the frame, or at once.
  void Destroy(Entity& entity);
  void Destroy(Component& component);
  void DestroyImmediate(Entity& entity);

  // Frame loop passes.
  void StartAndUpdate();
  void LateUpdate();
  void DestroyPending();
  void FreeDestroyed();
  // Destroys every entity (at unload).
  void DestroyAll();

  // Moves a root entity and its subtree into another scene.
  void MoveRootTo(Entity& root, Scene& target);

 private:
  friend class Entity;

  void GoLive(Entity& entity);
  void DestroyNow(Entity& entity);
  void DestroyComponentNow(Component& component);
  void RemoveComponentNow(Component& component);
  void Detach(Entity& entity);
  void DetachNow(Entity& entity);
  void BeginWalk() { ++walkDepth_; }
  void EndWalk();
  std::unique_ptr<Entity> Extract(Entity& entity);
  void Insert(std::unique_ptr<Entity> entity, Entity* parent);
  // Calls `hook` on the subtree's live components in depth-first order,
  // skipping every subtree whose `count` is 0.
  template <typename Hook>
  void Walk(Entity& entity, const Hook& hook, int Entity::HookCounts::*count);

  std::string name_;
  EventChannel events_;
  std::vector<std::unique_ptr<Entity>> roots_;
  int constructionDepth_ = 0;
  std::vector<Ref<Entity>> waitingToGoLive_;
  std::vector<Ref<Entity>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<Entity*> detachLater_;
  std::vector<Component*> componentsLater_;
  std::vector<std::unique_ptr<Entity>> destroyedEntities_;
  std::vector<std::unique_ptr<Component>> destroyedComponents_;
  int walkDepth_ = 0;
  long pass_ = 0;
  bool inUpdate_ = false;

 public:
  // The Update pass a component created now belongs to (-1 outside Update).
  long CurrentPassForNewComponents() const { return inUpdate_ ? pass_ : -1; }
};

// Destroys at the end of the frame.
void Destroy(Entity& entity);
void Destroy(Component& component);
// Destroys at once: hooks run and every Ref reads empty now.
void DestroyImmediate(Entity& entity);

}  // namespace hb
