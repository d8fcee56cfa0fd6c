#pragma once

#include "engine/scene/Component.h"

namespace hb {

// A floor inlay on a platform; its renderer sits on the same entity.
class Floor : public Component {};

// A wall standing on a platform.
class Wall : public Component {};

// Marks the parent of a stage's bushes.
class BushesSetup : public Component {};

}  // namespace hb
