/*
 * Turns movement states and held items into text; a value outside the enum falls back to the name
 * of its zero value.
 */
#include "game/player/PlayerTypes.h"

namespace hb {

std::string_view NameOf(PlayerMovementState state) {
  switch (state) {
    case PlayerMovementState::Idling: return "Idling";
    case PlayerMovementState::Walking: return "Walking";
    case PlayerMovementState::Running: return "Running";
  }
  return "Idling";
}

std::string_view NameOf(PlayerItem item) {
  switch (item) {
    case PlayerItem::Sword: return "Sword";
    case PlayerItem::Gun: return "Gun";
    case PlayerItem::Object: return "Object";
  }
  return "Sword";
}

}  // namespace hb
