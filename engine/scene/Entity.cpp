/*
 * Keeps the entity tree and delivers lifecycle hooks as activation changes. SetActive and
 * SetParent compare ActiveInHierarchy before and after the change and hand a difference to
 * PropagateActivation, which walks the subtree; Attach and Component::SetEnabled deliver for a
 * single component. The awoken_ and enableDelivered_ flags change before their hook runs, so a
 * nested call does not deliver it twice. Hooks may alter the tree during a walk, so the walks go
 * by index and check state again.
 */
#include "engine/scene/Entity.h"

#include "engine/scene/Scene.h"

namespace hb {

Entity::Entity(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Entity::~Entity() = default;

bool Entity::ActiveInHierarchy() const {
  // Nothing is cached: each call climbs to the root, and a destroyed ancestor counts as inactive.
  for (const Entity* e = this; e != nullptr; e = e->parent_)
    if (!e->activeSelf_ || e->IsDestroyed()) return false;
  return true;
}

void Entity::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  // Under an inactive parent both readings are false, so only the flag changes and no hook is
  // sent.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  const bool nowActive = ActiveInHierarchy();
  if (live_ && wasActive != nowActive) PropagateActivation(nowActive);
}

void Entity::PropagateActivation(bool nowActive) {
  if (IsDestroyed()) return;
  if (nowActive) {
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    Entity& child = *children_[i];
    // A child whose own flag is off was inactive before and stays so, hence its whole subtree is
    // left out.
    if (child.activeSelf_ && child.live_) child.PropagateActivation(nowActive);
  }
}

void Entity::ActivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    // The reference survives a hook that adds components: the vector may move its pointers, but
    // not the components they own.
    Component& c = *components_[i];
    if (c.IsDestroyed()) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      InvokeHook(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have deactivated or destroyed the entity; one that failed left its component disabled.
    if (!ActiveInHierarchy()) return;
    if (c.enabled_ && !c.enableDelivered_ && !c.IsDestroyed()) {
      c.enableDelivered_ = true;
      InvokeHook(c, "OnEnable", [&] { c.OnEnable(); });
    }
  }
}

void Entity::DeactivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Routines stop even when OnEnable was never delivered; the flag below keeps OnDisable paired
    // with OnEnable.
    c.StopAllRoutines();
    if (c.enableDelivered_) {
      c.enableDelivered_ = false;
      InvokeHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
  }
}

void Entity::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.entity_ = this;
  c.bornInUpdatePass_ = scene_->CurrentPassForNewComponents();
  components_.push_back(std::move(component));
  // Counted even while the entity is inactive or not live, so the counts cover components that get
  // their hooks later.
  AddHookCounts(CountsOf(c), 1);
  if (!live_ || !ActiveInHierarchy()) return;
  c.awoken_ = true;
  InvokeHook(c, "Awake", [&] { c.Awake(); });
  if (c.enabled_ && !c.IsDestroyed() && ActiveInHierarchy()) {
    c.enableDelivered_ = true;
    InvokeHook(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Entity::SetParent(Entity* parent, bool keepWorld) {
  if (parent == parent_ || parent == this || IsDestroyed()) return;
  for (Entity* p = parent; p != nullptr; p = p->parent_)
    if (p == this) return;  // would make a cycle

  // World values and the active state depend on the old parent, so they are read before Extract
  // detaches the entity.
  const Vector3 worldPosition = transform_.Position();
  const Quaternion worldRotation = transform_.Rotation();
  const Vector3 worldScale = transform_.LossyScale();
  const bool wasActive = ActiveInHierarchy();

  std::unique_ptr<Entity> self = scene_->Extract(*this);
  Scene& target = parent != nullptr ? *parent->scene_ : *scene_;
  // Extract had to run on the old scene, so scene_ changes only after it. With a null parent the
  // entity stays in its scene.
  if (&target != scene_) SetSceneRecursive(target);
  target.Insert(std::move(self), parent);
  ++transform_.version_;

  if (keepWorld) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    const Vector3 parentScale = parent != nullptr ? parent->transform_.LossyScale() : Vector3(1);
    // Divides by the parent's size and puts its sign back: world scale 6 under a parent scale of
    // -2 gives -3. The lower bound avoids a division by zero; a parent scale of 0 gives 0.
    transform_.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale));
  }
  const bool nowActive = ActiveInHierarchy();
  if (live_ && wasActive != nowActive) PropagateActivation(nowActive);
}

// A component with only an Update gives {1, 1, 0} until it has started and {0, 1, 0} afterwards,
// so a change of started_ must go with a change of the counts.
Entity::HookCounts Entity::CountsOf(const Component& c) {
  return {c.frameHooks_ != 0 && !c.started_ ? 1 : 0, (c.frameHooks_ & kUpdateHook) != 0 ? 1 : 0,
          (c.frameHooks_ & kLateUpdateHook) != 0 ? 1 : 0};
}

void Entity::AddHookCounts(const HookCounts& delta, int sign) {
  for (Entity* e = this; e != nullptr; e = e->parent_) {
    e->hookCounts_.unstarted += sign * delta.unstarted;
    e->hookCounts_.update += sign * delta.update;
    e->hookCounts_.lateUpdate += sign * delta.lateUpdate;
  }
}

void Entity::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

// The first child with a matching name wins and there is no going back: of two children "A", only
// the first is searched for "A/B". An empty path returns the entity itself.
Entity* Entity::FindChild(std::string_view path) const {
  const Entity* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Entity* next = nullptr;
    for (const auto& child : current->children_)
      if (!child->IsDestroyed() && child->name_ == part) {
        next = child.get();
        break;
      }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Entity*>(current);
}

std::string Entity::Path() const { return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_; }

Transform& Component::GetTransform() const { return entity_->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !IsDestroyed() && entity_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) failed_ = false;
  // The new flag is kept even when no hook can be delivered now; ActivateComponents reads it when
  // the entity becomes active.
  if (!entity_->live_ || !awoken_ || IsDestroyed() || !entity_->ActiveInHierarchy()) return;
  if (enabled && !enableDelivered_) {
    enableDelivered_ = true;
    InvokeHook(*this, "OnEnable", [this] { OnEnable(); });
  } else if (!enabled && enableDelivered_) {
    enableDelivered_ = false;
    InvokeHook(*this, "OnDisable", [this] { OnDisable(); });
  }
}

}  // namespace hb
