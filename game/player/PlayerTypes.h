#pragma once

#include "game/core/MissionTypes.h"

#include <cstdint>
#include <string_view>

namespace hb {

// How the hero moves; with the held item it names the movement animation.
enum class PlayerMovementState { Idling = 0, Walking = 1, Running = 2 };

// What the hero holds; selects the family of movement animations.
enum class PlayerItem { Sword = 0, Gun = 1, Object = 2 };

std::string_view NameOf(PlayerMovementState state);
std::string_view NameOf(PlayerItem item);

}  // namespace hb
