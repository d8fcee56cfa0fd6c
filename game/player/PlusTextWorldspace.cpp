/*
 * Floats a pooled label upwards: a routine lifts a stored world point, and LateUpdate projects
 * that point onto the screen. The two share nothing but worldPosition_, so the label follows a
 * moving camera as well as the rise.
 */
#include "game/player/PlusTextWorldspace.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"

#include <string>

namespace hb {

void PlusTextWorldspace::FlyUp(const Vector3& initialPosition, int amount) {
  if (text) text->text = "+" + std::to_string(amount);
  StartRoutine(IFlyUp(initialPosition));
}

Routine PlusTextWorldspace::IFlyUp(Vector3 initialPosition) {
  worldPosition_ = initialPosition;
  float distance = 0;
  // The rise lasts about 1.5 / 4 = 0.375 s. Waiting comes first, so the label starts at the given
  // point; the last step may pass the height slightly.
  while (distance < kRiseHeight) {
    co_await NextFrame();
    distance += Time::DeltaTime() * kRiseSpeed;
    worldPosition_ = initialPosition + kUp * distance;
  }
  Inactive();
}

void PlusTextWorldspace::LateUpdate() {
  const Camera* camera = Camera::Main();
  if (!rect || !text || camera == nullptr) return;
  const Vector3 screen = camera->WorldToScreenPoint(worldPosition_);
  text->SetEnabled(screen.z > 0);  // behind the camera: nothing to show
  rect->SetWindowPosition({screen.x, screen.y});
}

std::shared_ptr<const Prefab> MakePlusTextPrefab() {
  return std::make_shared<const Prefab>("PlusMoneyText", [](Entity& root) {
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.SetAnchor({0, 0});
    rect.sizeDelta = {320, 90};
    Text& text = root.AddComponent<Text>();
    text.fontSize = 64;
    text.color = {1.0f, 0.85f, 0.25f, 1};
    text.outlineColor = {0.35f, 0.2f, 0.0f, 1};
    text.outlineWidth = 3;
    PlusTextWorldspace& label = root.AddComponent<PlusTextWorldspace>();
    // Both references point to components on the same root; LateUpdate does nothing without them.
    label.text = &text;
    label.rect = &rect;
  });
}

}  // namespace hb
