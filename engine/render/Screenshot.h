#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

// Writes an RGBA picture whose rows run bottom to top (as OpenGL reads them)
// to a PNG file, without alpha. False, with the reason logged, on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace hb
