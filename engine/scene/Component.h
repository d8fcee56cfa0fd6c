#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace hb {

class Entity;
class Transform;
class Collider;

// The frame hooks a component type overrides, as bits (FrameHookKinds).
inline constexpr std::uint8_t kStartHook = 1;
inline constexpr std::uint8_t kUpdateHook = 2;
inline constexpr std::uint8_t kLateUpdateHook = 4;
inline constexpr std::uint8_t kAllFrameHooks = kStartHook | kUpdateHook | kLateUpdateHook;

// Behaviour attached to an entity. The scene calls the hooks:
//   Awake      once, the first time the entity is active (at creation when it is)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update
//   Update, LateUpdate  every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when destroyed (after OnDisable), if it was awoken
//   OnTriggerEnter/Exit  after a physics step, when a trigger contact begins or ends
//
// The engine calls every hook through InvokeHook (below): a hook or a routine
// of the component that throws is logged once, the component is disabled, and
// the frame goes on.
class Component : public Object {
 public:
  ~Component() override = default;

  Entity& GetEntity() const { return *entity_; }
  Transform& GetTransform() const;
  bool Enabled() const { return enabled_; }
  // Enabling a component that failed gives it another chance: a new failure is logged again.
  void SetEnabled(bool enabled);
  // A hook or routine of it threw, and it has not been enabled again since.
  bool Failed() const { return failed_; }
  // Active in the hierarchy and enabled.
  bool IsActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class Entity;
  friend class Scene;
  template <typename Call>
  friend bool InvokeHook(Component& component, const char* hook, Call&& call);

  // The containment of InvokeHook: logs the failure with the entity's path and
  // the component's type, stops the component's routines and disables it. A
  // failed component is reported once (say, when its OnDisable throws too).
  void ContainFailure(const char* hook, const std::exception_ptr& error);

  Entity* entity_ = nullptr;
  // The frame hooks its type overrides (FrameHookKinds); a component of
  // unknown type counts as having them all.
  std::uint8_t frameHooks_ = kAllFrameHooks;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable called and OnDisable not yet
  bool failed_ = false;           // see Failed()
  long bornInUpdatePass_ = -1;    // skips the Update pass during which it was created
};

// Calls a hook of `component` (`hook` names it in the log, e.g. "Update"),
// written as a call: InvokeHook(c, "Update", [&] { c.Update(); }). An exception
// the hook throws stops here: it is logged once as "<type> on '<entity path>'
// failed in <hook>: <what>", the component is disabled (its routines stopped,
// OnDisable delivered) so its hooks are not called again, and the caller goes
// on. Returns whether the hook ran to its end.
template <typename Call>
bool InvokeHook(Component& component, const char* hook, Call&& call) {
  try {
    std::forward<Call>(call)();
    return true;
  } catch (...) {
    component.ContainFailure(hook, std::current_exception());
    return false;
  }
}

// Which of Start, Update and LateUpdate a component of type T has of its own
// (or of a base between it and Component), as bits. Each frame pass skips
// subtrees without a component that has its hook: static scenery has many
// entities and nothing to call, and most components have an Update or a
// LateUpdate, not both. A hook the test cannot name (overloaded, not public)
// counts as one.
template <typename T>
constexpr std::uint8_t FrameHookKinds() {
  using Hook = void (Component::*)();
  std::uint8_t kinds = 0;
  if (!requires { requires std::is_same_v<decltype(&T::Start), Hook>; }) kinds |= kStartHook;
  if (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; }) kinds |= kUpdateHook;
  if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; }) kinds |= kLateUpdateHook;
  return kinds;
}
// Whether T has any of the three.
template <typename T>
constexpr bool HasFrameHooks() {
  return FrameHookKinds<T>() != 0;
}

}  // namespace hb
