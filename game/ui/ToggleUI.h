#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

class Entity;

// A two-state switch graphic: one child look for on, one for off. It only
// shows a state; the owner of the setting flips it.
class ToggleUI : public Component {
 public:
  Ref<Entity> toggleOnObj;   // shown while on
  Ref<Entity> toggleOffObj;  // shown while off

  void Toggle(bool on);
};

}  // namespace hb
