#pragma once

#include <cstdint>

namespace hb {

// The developer key C of both scenes: the frame the renderer draws is written
// into the data folder as "CaptureNN.png". One counter for the whole run, so
// a capture in the menu never overwrites one taken in a mission, numbered on
// from the captures already in the folder, so a new run never overwrites an
// earlier run's.
namespace ScreenCapture {

inline int32_t captureIndex = 0;

// Advances the counter past the folder's captures and writes "Capture" + two or more digits + ".png";
// logs "Screenshot captured", or a warning when no renderer draws a picture.
void Capture();

}  // namespace ScreenCapture
}  // namespace hb
