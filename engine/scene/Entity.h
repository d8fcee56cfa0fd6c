#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Scene;

// A node of the scene: a name, a tag and a layer, an own active flag, a parent
// and children, a Transform and components. Created by Scene::CreateEntity or
// by instantiating a prefab; destroyed through Destroy or DestroyImmediate.
class Entity : public Object {
 public:
  Entity(Scene& scene, std::string name);
  ~Entity() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer, 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active when it and all its parents are.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Entity* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Entity>>& Children() const { return children_; }
  void SetParent(Entity* parent, bool keepWorld = true);
  // Descendant by a '/'-separated path of names, or nullptr.
  Entity* FindChild(std::string_view path) const;
  // Path of names from the scene root, '/'-separated.
  std::string Path() const;

  // Adds a component. On a live, active entity it is awoken and enabled at once.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->frameHooks_ = FrameHookKinds<T>();
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  // Delivers Awake/OnEnable (becoming active) or OnDisable (becoming inactive)
  // through the subtree, skipping entities whose own flag keeps them inactive.
  void PropagateActivation(bool nowActive);
  void ActivateComponents();
  void DeactivateComponents();
  void SetSceneRecursive(Scene& scene);
  // Components of a subtree, itself included, that each frame pass must
  // call: the pass skips a subtree where its count is 0.
  struct HookCounts {
    int unstarted = 0;   // with any frame hook and not started yet: the Start pass
    int update = 0;      // with an Update of their own
    int lateUpdate = 0;  // with a LateUpdate of their own
  };
  // What `component` adds to the counts (its hooks, and whether it is still to start).
  static HookCounts CountsOf(const Component& component);
  // Adds `delta` (times `sign`) to the counts of this entity and its ancestors.
  void AddHookCounts(const HookCounts& delta, int sign);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool live_ = false;  // false while its prefab or scene is still being built
  HookCounts hookCounts_;
  Entity* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Entity>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return entity_->GetComponent<T>();
}

}  // namespace hb
