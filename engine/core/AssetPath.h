#pragma once

#include <filesystem>
#include <string_view>

namespace hb {

// A file of the assets folder, `relative` to it ("sounds/pistol.wav"); a
// missing file still gives its path there, so the loader's error names where
// the file was expected.
std::filesystem::path AssetPath(std::string_view relative);
// The assets folder, chosen once: "assets" next to the executable (a packaged
// game), else "../share/hushblade/assets" from it (an installed game, found
// from any working folder), else the checkout's (HUSHBLADE_SOURCE_DIR/assets,
// a build run from the source tree).
std::filesystem::path AssetFolder();

}  // namespace hb
