#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <string_view>
#include <vector>

namespace hb {

// Listeners of a button tap, run in the order added.
class ClickEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }
  // Runs every listener; one may add or remove listeners meanwhile. A
  // listener that throws is logged with `owner` and the others still run.
  void Invoke(std::string_view owner) const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// A tap target. A tap is a press that goes down on the button and comes up
// on it again; touches reach it through a raycast-target Graphic on its
// entity or a descendant (the nearest Button above the touched graphic takes
// it). While held with the finger over it, the button shows its pressed look:
// its target graphic tinted and its rect scaled around the pivot.
//
// Scripts find a button by its entity's path and tap it through
// UiSystem::TapButton, which runs the same checks and click as a real tap.
class Button : public Component {
 public:
  ClickEvent onClick;
  bool interactable = true;
  // Graphic that shows the tint; the first Graphic on this entity when empty.
  Ref<Graphic> targetGraphic;
  Vector4 pressedTint{0.8f, 0.8f, 0.8f, 1};
  Vector4 disabledTint{0.6f, 0.6f, 0.6f, 0.8f};
  // Scale of the rect while pressed (needs a RectTransform on this entity).
  float pressedScale = 0.94f;

  bool IsPressed() const { return pressed_; }
  // Clicks it as a key or a game controller's button does, when it is
  // interactable; returns whether it clicked.
  bool PressFromKey();
  // Own flag, active and enabled, and no CanvasGroup above forbids it.
  bool IsInteractable() const;

  void OnDisable() override;

 private:
  friend class UiSystem;
  void SetPressed(bool pressed) { pressed_ = pressed; }
  // Brings tint and scale up to date; `groupsAllow` is the CanvasGroups' verdict.
  void ApplyLook(bool groupsAllow);
  void Click();
  Graphic* TintTarget() const;

  bool pressed_ = false;
};

}  // namespace hb
