#pragma once

#include <filesystem>
#include <string_view>

namespace hb {

// A file of the assets folder, `relative` to it ("sounds/pistol.wav"). The
// folder next to the executable wins when it holds the file (a packaged game);
// otherwise the checkout's (HUSHBLADE_SOURCE_DIR/assets, a build run from the
// source tree). A file found in neither gives the checkout's path, so the
// loader's error names where the file was expected.
std::filesystem::path AssetPath(std::string_view relative);
// The assets folder itself, chosen the same way: next to the executable when
// there is one there, else the checkout's.
std::filesystem::path AssetFolder();

}  // namespace hb
