#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace hb {

// Base of every dialog. A popup's whole visual tree hangs under its own entity:
// showing it is activating that entity, hiding it deactivating it, so popup
// entities are built inactive. Opening never closes another popup.
//
// Each concrete popup names itself in kClassName ("PopupPause"): the manager's
// lookups log that name on a miss, when there is no instance to ask.
class Popup : public Component {
 public:
  static constexpr std::string_view kClassName = "Popup";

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
