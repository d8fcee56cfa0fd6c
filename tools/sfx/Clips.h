#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hb::sfx {

// How to make one clip of assets/sounds: its file name (always .wav here; the
// regeneration script turns the music into OGG) and the synthesis.
struct ClipRecipe {
  std::string fileName;
  std::function<std::vector<int16_t>()> make;
};

// Short effects, jingles and the effect loops (Effects.cpp).
std::vector<ClipRecipe> EffectRecipes();
// The background music loops (Music.cpp).
std::vector<ClipRecipe> MusicRecipes();

}  // namespace hb::sfx
