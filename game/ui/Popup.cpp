/*
 * Switches a popup's entity on and off, running both hooks while it is active.
 */
#include "game/ui/Popup.h"

#include "engine/scene/Entity.h"

namespace hb {

bool Popup::IsShowing() const { return GetEntity().ActiveSelf(); }

void Popup::Open() {
  GetEntity().SetActive(true);
  OnOpen();
}

void Popup::Close() {
  OnClose();
  GetEntity().SetActive(false);
}

}  // namespace hb
