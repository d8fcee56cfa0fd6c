#pragma once

#include "engine/scene/Component.h"

namespace hb {

// Marks an entity of the main-menu scene; it has no behaviour.
class MainMenuSingleton : public Component {};

}  // namespace hb
