#pragma once

#include <cstdint>
#include <vector>

namespace hb {

// An RGBA8 picture in memory (rows top to bottom). The renderer uploads it on
// first use and again whenever `version` changes.
struct CpuTexture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  uint32_t version = 1;
  bool repeat = false;  // wrap (tiling) instead of clamp
  bool smooth = true;   // linear filtering instead of nearest
};

}  // namespace hb
