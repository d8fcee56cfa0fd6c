#pragma once

#include <filesystem>
#include <string>

namespace hb {

// The screenshots of the developer key C: "Capture01.png", "Capture02.png",
// ... in the data folder, numbered on from the highest already there, so a
// new run never replaces an earlier run's pictures.

// The number after the highest "CaptureNN.png" in `folder` (1 when there is
// none, or no folder).
int NextCaptureNumber(const std::filesystem::path& folder);
// "Capture" + the number, at least two digits + ".png".
std::string CaptureName(int number);

}  // namespace hb
