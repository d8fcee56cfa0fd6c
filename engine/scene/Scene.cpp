/*
 * Keeps the entity tree, runs the frame passes over it and takes entities and components apart in
 * stages. A new entity is inserted first and goes live at once, with its parent, or when the
 * outermost construction ends. Destroy queues a target; DestroyPending later runs its hooks and
 * marks it dead, so Refs read empty. Unlinking from the tree waits while a pass is walking, and
 * the memory stays parked until FreeDestroyed. Hook counts kept on the entities let a pass skip
 * subtrees that have nothing for it.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Prefab.h"

#include <algorithm>

namespace hb {
Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  DestroyAll();
  FreeDestroyed();
}

Entity& Scene::CreateEntity(std::string name, Entity* parent) {
  Scene& owner = parent != nullptr ? *parent->scene_ : *this;  // children live in their parent's scene
  auto entity = std::make_unique<Entity>(owner, std::move(name));
  Entity& ref = *entity;
  owner.Insert(std::move(entity), parent);
  // An open construction queues the entity as a Ref, so one destroyed before the end reads empty
  // and is skipped. With no construction open, a child of a parent that is not live stays asleep
  // too, and is marked when GoLive reaches it through that parent.
  if (owner.constructionDepth_ > 0) {
    owner.waitingToGoLive_.emplace_back(&ref);
  } else if (parent == nullptr || parent->live_) {
    owner.GoLive(ref);
  }
  return ref;
}

Entity* Scene::Instantiate(const Prefab& prefab, Entity* parent) {
  Scene& owner = parent != nullptr ? *parent->scene_ : *this;
  owner.BeginConstruction();
  Entity& root = owner.CreateEntity(prefab.Name(), parent);
  // Waking can destroy the root, so the result is read back through a Ref instead of the plain
  // reference. Inside an outer construction EndConstruction wakes nothing yet, and the returned
  // root is not live.
  const Ref<Entity> rootRef(&root);
  prefab.Build(root);
  owner.EndConstruction();
  return rootRef.Get();
}

void Scene::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  std::vector<Ref<Entity>> waiting;
  // Hooks that run below may open a construction of their own and queue more entities. The swap
  // gives them an empty list, so the one being looped over does not grow.
  waiting.swap(waitingToGoLive_);
  for (const Ref<Entity>& ref : waiting) {
    Entity* entity = ref.Get();
    // Waking an ancestor marks its whole subtree: with root R and child C queued, R's turn makes C
    // live, and C's own entry is skipped here.
    if (entity == nullptr || entity->live_) continue;
    // Wake from the topmost entity that is not live yet, so parents wake first.
    while (entity->parent_ != nullptr && !entity->parent_->live_) entity = entity->parent_;
    GoLive(*entity);
  }
}

void Scene::GoLive(Entity& entity) {
  struct Marker {
    static void Mark(Entity& e) {
      e.live_ = true;
      for (auto& child : e.children_) Mark(*child);
    }
  };
  // The whole subtree is marked before activation starts, so hooks find their children live
  // already. An entity that is inactive in the hierarchy is marked but not activated.
  Marker::Mark(entity);
  if (entity.ActiveInHierarchy()) entity.PropagateActivation(true);
}

Entity* Scene::Find(std::string_view path) const {
  // "A/B/C" splits into root name "A" and remainder "B/C". Without a slash, substr takes the whole
  // path as the name. Root names may repeat: if one "A" has no "B/C", the search goes on to the
  // next "A".
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->IsDestroyed() || root->name_ != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Entity* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::ForEachEntity(const std::function<bool(Entity&)>& visit) const {
  struct Visitor {
    static void Visit(Entity& e, const std::function<bool(Entity&)>& fn) {
      if (e.IsDestroyed() || !fn(e)) return;
      // An index and a fresh size are used because the visitor may create children, which can move
      // the vector; those children are visited as well.
      for (size_t i = 0; i < e.children_.size(); ++i) Visit(*e.children_[i], fn);
    }
  };
  for (size_t i = 0; i < roots_.size(); ++i) Visitor::Visit(*roots_[i], visit);
}

template <typename Hook>
void Scene::Walk(Entity& entity, const Hook& hook, int Entity::HookCounts::*count) {
  if (entity.hookCounts_.*count == 0 || entity.IsDestroyed() || !entity.activeSelf_ || !entity.live_) return;
  for (size_t i = 0; i < entity.components_.size(); ++i) {
    Component& c = *entity.components_[i];
    // A component born in pass 7 waits for pass 8. LateUpdate does not advance pass_, so the
    // newcomer sits out that frame's LateUpdate too.
    if (c.IsDestroyed() || !c.enabled_ || !c.awoken_ || c.bornInUpdatePass_ == pass_) continue;
    hook(c);
    // The hook may have destroyed or deactivated its own entity, in which case the remaining
    // components and the children must not be called.
    if (entity.IsDestroyed() || !entity.activeSelf_) return;
  }
  for (size_t i = 0; i < entity.children_.size(); ++i) Walk(*entity.children_[i], hook, count);
}

void Scene::StartAndUpdate() {
  ++pass_;
  inUpdate_ = true;
  BeginWalk();
  // Only subtrees with a component still to start: a component without
  // frame hooks has nothing to start, and the others are counted. Each later
  // pass walks only subtrees with a component that has its hook.
  for (size_t i = 0; i < roots_.size(); ++i)
    Walk(
        *roots_[i],
        [](Component& c) {
          if (!c.started_) {
            c.started_ = true;
            // Takes the component out of the unstarted count, so the first walk can skip the
            // subtree once nothing there is left to start. Components without frame hooks were not
            // counted and must not be subtracted.
            if (c.frameHooks_ != 0) c.entity_->AddHookCounts({1, 0, 0}, -1);
            InvokeHook(c, "Start", [&] { c.Start(); });
          }
        },
        &Entity::HookCounts::unstarted);
  // A separate loop over the roots, so the Start walk has covered the scene before the first
  // Update runs. A component enabled by another's Update is still unstarted here and waits for the
  // next pass.
  for (size_t i = 0; i < roots_.size(); ++i)
    Walk(
        *roots_[i],
        [](Component& c) {
          if (c.started_) InvokeHook(c, "Update", [&] { c.Update(); });
        },
        &Entity::HookCounts::update);
  EndWalk();
  inUpdate_ = false;
}

void Scene::LateUpdate() {
  BeginWalk();
  for (size_t i = 0; i < roots_.size(); ++i)
    Walk(
        *roots_[i],
        [](Component& c) {
          if (c.started_) InvokeHook(c, "LateUpdate", [&] { c.LateUpdate(); });
        },
        &Entity::HookCounts::lateUpdate);
  EndWalk();
}

void Scene::Destroy(Entity& entity) {
  // The entity's own scene takes the request, whichever scene this is called on. Queuing the same
  // entity twice is harmless, as the second Ref reads empty after the first is handled.
  if (!entity.IsDestroyed()) entity.scene_->pendingDestroy_.emplace_back(&entity);
}

void Scene::Destroy(Component& component) {
  if (!component.IsDestroyed()) component.entity_->scene_->pendingComponentDestroy_.emplace_back(&component);
}

void Scene::DestroyImmediate(Entity& entity) { entity.scene_->DestroyNow(entity); }

void Scene::DestroyPending() {
  // Destroying may queue more (an OnDestroy that destroys others); drain until empty.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<Entity>> entities;
    entities.swap(pendingDestroy_);
    // Entities go before components: a queued component whose entity dies in this round then reads
    // empty and gets no second OnDestroy.
    for (const Ref<Entity>& ref : entities)
      if (Entity* e = ref.Get()) DestroyNow(*e);
    std::vector<Ref<Component>> components;
    components.swap(pendingComponentDestroy_);
    for (const Ref<Component>& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
  }
}

void Scene::DestroyNow(Entity& entity) {
  if (entity.IsDestroyed()) return;
  // Deactivation runs while the subtree is still intact. After it, Kill works from the bottom up,
  // so children get OnDestroy before their parent's components, and each component is marked dead
  // only after its own hook.
  if (entity.live_ && entity.ActiveInHierarchy()) entity.PropagateActivation(false);
  struct Killer {
    static void Kill(Entity& e) {
      for (auto& child : e.children_) Kill(*child);
      for (auto& c : e.components_) {
        if (c->IsDestroyed()) continue;
        c->StopAllRoutines();
        if (c->awoken_) InvokeHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
        c->MarkDestroyed();
      }
      e.MarkDestroyed();
    }
  };
  Killer::Kill(entity);
  // Only the top entity is unlinked; its descendants stay owned by it and leave along with it.
  Detach(entity);
}

void Scene::DestroyComponentNow(Component& component) {
  if (component.IsDestroyed()) return;
  component.StopAllRoutines();
  if (component.enableDelivered_) {
    // Cleared before the call, so OnDisable is not delivered again if the hook leads back here.
    component.enableDelivered_ = false;
    InvokeHook(component, "OnDisable", [&] { component.OnDisable(); });
  }
  if (component.awoken_) InvokeHook(component, "OnDestroy", [&] { component.OnDestroy(); });
  component.MarkDestroyed();
  if (walkDepth_ > 0) {
    componentsLater_.push_back(&component);  // a pass is walking the lists; remove when it ends
  } else {
    RemoveComponentNow(component);
  }
}

void Scene::RemoveComponentNow(Component& component) {
  auto& list = component.entity_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &component) {
      // The counts must leave with the component, or passes would keep walking a subtree with
      // nothing to call. The object itself is parked, since one of its own methods may still be
      // running.
      component.entity_->AddHookCounts(Entity::CountsOf(component), -1);
      destroyedComponents_.push_back(std::move(*it));
      list.erase(it);
      return;
    }
}

void Scene::Detach(Entity& entity) {
  if (walkDepth_ > 0) {
    detachLater_.push_back(&entity);  // a pass is walking the lists; detach when it ends
  } else {
    DetachNow(entity);
  }
}

void Scene::DetachNow(Entity& entity) { destroyedEntities_.push_back(Extract(entity)); }

// Nested walks only lower the depth; the outermost one does the postponed unlinking. Both lists
// hold raw pointers, which stay valid because the objects are not freed before FreeDestroyed.
void Scene::EndWalk() {
  if (--walkDepth_ > 0) return;
  std::vector<Component*> components;
  components.swap(componentsLater_);
  for (Component* c : components) RemoveComponentNow(*c);
  std::vector<Entity*> entities;
  entities.swap(detachLater_);
  for (Entity* e : entities) DetachNow(*e);
}

void Scene::FreeDestroyed() {
  destroyedComponents_.clear();
  destroyedEntities_.clear();
}

void Scene::DestroyAll() {
  // Going from the last root down, erasing the current one leaves the lower indexes in place.
  // Roots already dead but still waiting to be detached are skipped.
  for (size_t i = roots_.size(); i-- > 0;)
    if (!roots_[i]->IsDestroyed()) DestroyNow(*roots_[i]);
}

void Scene::MoveRootTo(Entity& root, Scene& target) {
  if (root.parent_ != nullptr || root.scene_ != this || &target == this) return;
  std::unique_ptr<Entity> moved = Extract(root);
  // Must follow Extract, which finds the list to remove a root from through its scene_.
  root.SetSceneRecursive(target);
  target.Insert(std::move(moved), nullptr);
}

std::unique_ptr<Entity> Scene::Extract(Entity& entity) {
  auto& list = entity.parent_ != nullptr ? entity.parent_->children_ : entity.scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &entity) {
      // The entity's counts cover its subtree: a parent count of 5 less a subtree's 2 leaves 3.
      // Insert adds the same counts back, and the two must stay matched or Walk would skip
      // subtrees that have hooks.
      if (entity.parent_ != nullptr) entity.parent_->AddHookCounts(entity.hookCounts_, -1);
      std::unique_ptr<Entity> owned = std::move(*it);
      list.erase(it);
      entity.parent_ = nullptr;
      return owned;
    }
  return nullptr;
}

void Scene::Insert(std::unique_ptr<Entity> entity, Entity* parent) {
  entity->parent_ = parent;
  if (parent != nullptr) parent->AddHookCounts(entity->hookCounts_, 1);
  (parent != nullptr ? parent->children_ : roots_).push_back(std::move(entity));
}

void Destroy(Entity& entity) { entity.GetScene().Destroy(entity); }
void Destroy(Component& component) { component.GetEntity().GetScene().Destroy(component); }
void DestroyImmediate(Entity& entity) { entity.GetScene().DestroyImmediate(entity); }

}  // namespace hb
