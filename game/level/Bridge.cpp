/*
 * Switches a bridge's end walls and trigger on and off. An empty reference is skipped silently,
 * while an unknown wall index is logged and changes nothing.
 */
#include "game/level/Bridge.h"

#include "engine/core/Log.h"

namespace hb {

void Bridge::ToggleCollider(int colliderIndex, bool toggle) {
  Ref<Entity>* wall = colliderIndex == 0 ? &colliderS : colliderIndex == 1 ? &colliderN : nullptr;
  if (wall == nullptr) {
    Log::Error("Bridge: no end wall {} (0 is the south wall, 1 the north wall)", colliderIndex);
    return;
  }
  if (*wall) (*wall)->SetActive(toggle);
}

void Bridge::ToggleTrigger(bool toggle) {
  if (colliderTrigger) colliderTrigger->SetActive(toggle);
}

}  // namespace hb
