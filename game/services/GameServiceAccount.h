#pragma once

#include "engine/services/ServiceAccount.h"

#include <string_view>

namespace hb {

// The game's own account fields: the attribution event tokens of the wins of
// missions 1, 3 and 5 (account.level1WinToken, level3WinToken and
// level5WinToken in services.json).

// The token field of the win of `level`, or an empty view for a mission without one.
inline std::string_view LevelWinTokenField(int level) {
  switch (level) {
    case 1: return "level1WinToken";
    case 3: return "level3WinToken";
    case 5: return "level5WinToken";
    default: return {};
  }
}

// The account with the game's event tokens at their defaults: the local
// sandbox's own tokens, so a build without a publisher account still records
// its milestones.
inline ServiceAccount GameServiceAccount() {
  ServiceAccount account;
  account.eventTokens = {{"level1WinToken", "sbx001"}, {"level3WinToken", "sbx003"}, {"level5WinToken", "sbx005"}};
  return account;
}

}  // namespace hb
