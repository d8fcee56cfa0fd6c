/*
 * Handles a button's click, its usability check and its pressed or disabled look. Click runs the
 * onClick listeners in order, and PressFromKey reaches it only after IsInteractable agrees.
 * ApplyLook writes the tint and scale onto the target graphic and rect, and OnDisable puts them
 * back to neutral.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <exception>

namespace hb {

void ClickEvent::Invoke(std::string_view owner) const {
  // A copy: a listener may change the list (or destroy the button) while it runs.
  const std::vector<std::function<void()>> listeners = listeners_;
  for (const auto& listener : listeners) {
    if (!listener) continue;
    try {
      listener();
    } catch (const std::exception& e) {
      Log::Error("Button '{}' failed: {}", owner, e.what());
    }
  }
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Starts at the button's own entity, so a CanvasGroup beside it counts too; one enabled group
  // that forbids interaction is enough.
  for (const Entity* e = &GetEntity(); e != nullptr; e = e->Parent())
    for (const auto& c : e->Components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
          group != nullptr && group->Enabled() && !group->IsDestroyed() && !group->interactable)
        return false;
  return true;
}

Graphic* Button::TintTarget() const {
  if (Graphic* target = targetGraphic.Get()) return target;
  return GetComponent<Graphic>();
}

void Button::ApplyLook(bool groupsAllow) {
  const bool usable = groupsAllow && interactable;
  // Forgets the press, so a button that becomes usable again does not come back looking held.
  if (!usable) pressed_ = false;
  if (Graphic* target = TintTarget())
    target->feedbackTint_ = !usable ? disabledTint : pressed_ ? pressedTint : Vector4(1);
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->feedbackScale_ = pressed_ ? pressedScale : 1;
}

void Button::OnDisable() {
  // Without this reset, a button disabled during a press would keep its tint and reduced scale.
  pressed_ = false;
  if (Graphic* target = TintTarget()) target->feedbackTint_ = Vector4(1);
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->feedbackScale_ = 1;
}

void Button::Click() { onClick.Invoke(GetEntity().Path()); }

bool Button::PressFromKey() {
  if (!IsInteractable()) return false;
  Click();
  return true;
}

}  // namespace hb
