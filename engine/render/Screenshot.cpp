/*
 * Converts a bottom-up RGBA picture into a top-down RGB copy and has stb_image_write encode it;
 * the macro before that include compiles the library's implementation into this source.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace hb {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp) {
  const size_t w = static_cast<size_t>(width);
  const size_t h = static_cast<size_t>(height);
  // The sign tests come first because a negative width would turn into a huge size_t.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() != w * h * 4) {
    Log::Error("Screenshot '{}' not written: {} x {} picture with {} bytes", path, width, height, rgbaBottomUp.size());
    return false;
  }
  std::vector<uint8_t> rgb(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    // Flips the rows: with h = 3, output row 0 reads source row 2.
    const uint8_t* source = rgbaBottomUp.data() + (h - 1 - y) * w * 4;
    uint8_t* target = rgb.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x) {
      target[x * 3] = source[x * 4];
      target[x * 3 + 1] = source[x * 4 + 1];
      target[x * 3 + 2] = source[x * 4 + 2];
    }
  }
  if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
    Log::Error("Screenshot '{}' not written: the file cannot be created", path);
    return false;
  }
  return true;
}

}  // namespace hb
