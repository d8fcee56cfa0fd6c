#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string_view>
#include <vector>

namespace hb {

// Base of every dialog. A popup's whole visual tree hangs under its own entity:
// showing it is activating that entity, hiding it deactivating it, so popup
// entities are built inactive. Opening never closes another popup.
//
// Each concrete popup names itself in kClassName ("PopupPause"): the manager's
// lookups log that name on a miss, when there is no instance to ask.
class Button;

class Popup : public Component {
 public:
  static constexpr std::string_view kClassName = "Popup";

  // What the keys press while this popup is the topmost one (PopupManager):
  // Esc or a game controller's Start press `backButton` (empty when the popup
  // cannot be closed or declined); Enter or the south button press the first
  // of `mainButtons` that is showing and interactable.
  Ref<Button> backButton;
  std::vector<Ref<Button>> mainButtons;

  // The popup's own active flag, whatever its parents say.
  bool IsShowing() const;

  // Activates the entity, then OnOpen().
  virtual void Open();
  // OnClose(), then deactivates the entity.
  virtual void Close();
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual void Init() {}
};

}  // namespace hb
