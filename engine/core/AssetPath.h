#pragma once

#include <filesystem>
#include <string_view>

namespace hb {

// A file of the assets folder, `relative` to it ("sounds/pistol.wav"), from
// the first folder that holds it: "assets" next to the executable (a packaged
// game), "../share/hushblade/assets" from the executable (an installed game,
// found from any working folder), else the checkout's
// (HUSHBLADE_SOURCE_DIR/assets, a build run from the source tree). A file
// found in none gives the checkout's path, so the loader's error names where
// the file was expected.
std::filesystem::path AssetPath(std::string_view relative);
// The assets folder itself: the first of those folders that exists.
std::filesystem::path AssetFolder();

}  // namespace hb
