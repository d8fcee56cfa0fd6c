/*
 * Swaps two child graphics so that they hold opposite active states; an unset one is skipped.
 */
#include "game/ui/ToggleUI.h"

#include "engine/scene/Entity.h"

namespace hb {

void ToggleUI::Toggle(bool on) {
  if (toggleOnObj) toggleOnObj->SetActive(on);
  if (toggleOffObj) toggleOffObj->SetActive(!on);
}

}  // namespace hb
