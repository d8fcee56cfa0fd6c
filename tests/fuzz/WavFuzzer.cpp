// Feeds arbitrary bytes to the WAV decoder. Anything but a clean DecodeError
// or a clip within the limits (a crash, a sanitizer report, another
// exception) is a fault.
#include "SoundFuzzers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    hb::fuzz::CheckClip(hb::audio::DecodeWav(std::span<const uint8_t>(data, size)));
  } catch (const hb::audio::DecodeError&) {
  }
  return 0;
}
