#pragma once

#include <cstdint>
#include <string_view>

namespace hb {

// The hero's looks, in the order of the skin lists and the save file's flags.
enum class Skin : int32_t {
  Default = 0,
  Ninja = 1,
  Joker = 2,
  GhostRider = 3,
  Samurai = 4,
  Racer = 5,
  Cowboy = 6,
  Superman = 7,
  Panda = 8,
};

inline constexpr int kSkinCount = 9;

inline std::string_view SkinName(Skin skin) {
  constexpr std::string_view names[kSkinCount] = {"Default", "Ninja",  "Joker",    "GhostRider", "Samurai",
                                                  "Racer",   "Cowboy", "Superman", "Panda"};
  const auto index = static_cast<int32_t>(skin);
  return index >= 0 && index < kSkinCount ? names[index] : std::string_view("Unknown");
}

}  // namespace hb
