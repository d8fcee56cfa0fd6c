#pragma once

#include "game/level/MissionDesigns.h"
#include "game/prefabs/Skin.h"

namespace hb {

// How the nine skins follow the missions: mission 2i + 1 offers skin i
// (i from 1 to 8) in play, and once it has been won the menu offers that skin
// for a rewarded video.
struct SkinManager {
  static constexpr int SkinsTotal = kSkinCount;

  // The skin offered by mission `level`, or -1: the level builder's rule.
  static int GetSkinIndex(int level) { return LevelSkinIndex(level); }
  // The mission whose skin `skinIndex` is: 0 for the default skin (and any
  // index below it), otherwise 2 x skinIndex + 1.
  static int GetLevelIndex(int skinIndex) { return skinIndex <= 0 ? 0 : 2 * skinIndex + 1; }
};

}  // namespace hb
