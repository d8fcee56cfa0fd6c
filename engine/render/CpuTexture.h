#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hb {

// An RGBA8 picture in memory (rows top to bottom). The renderer uploads it on
// first use and again whenever `version` changes.
//
// A picture painted in code may be painted only when first needed: give its
// `width` and `height` and a `paint` that makes it; Pixels() runs it once, on
// the first read, and keeps its rgba. A run that never draws (headless) never
// paints. Readers of such a texture use Pixels(), not `rgba`.
struct CpuTexture {
  int width = 0;
  int height = 0;
  mutable std::vector<uint8_t> rgba;  // width * height * 4 bytes (once painted)
  uint32_t version = 1;
  bool repeat = false;  // wrap (tiling) instead of clamp
  bool smooth = true;   // linear filtering instead of nearest
  // Makes the picture, of this width and height; dropped once it has run.
  mutable std::function<CpuTexture()> paint;

  // The pixels, painted first when `paint` is still waiting. A painted picture
  // of another size than declared is logged and left empty (drawn white).
  const std::vector<uint8_t>& Pixels() const {
    if (!paint) return rgba;
    const std::function<CpuTexture()> make = std::exchange(paint, nullptr);
    CpuTexture made = make();
    if (made.width != width || made.height != height) {
      Log::Error("A picture declared {} x {} was painted {} x {}: it is drawn white", width, height, made.width,
                 made.height);
      return rgba;
    }
    rgba = std::move(made.rgba);
    return rgba;
  }
};

}  // namespace hb
