// Feeds arbitrary bytes to the OGG Vorbis decoder and to its measuring (the
// silent output's). Anything but a clean DecodeError or a clip within the limits (a crash, a sanitizer report, a
// run past libFuzzer's time or memory limit) is a fault.
#include "SoundFuzzers.h"

#include <ogg/ogg.h>

#include <cstdlib>
#include <cstring>
#include <span>

namespace {

// Sets the checksum of every whole OGG page in place. Without it nearly every
// mutation would be refused by the page check, and the Vorbis decoder behind
// it would never see damaged packets.
void ResealPages(uint8_t* data, size_t size) {
  constexpr size_t kHeaderBytes = 27;  // up to the segment table
  for (size_t at = 0; at + kHeaderBytes <= size;) {
    if (std::memcmp(data + at, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const size_t segments = data[at + 26];
    if (at + kHeaderBytes + segments > size) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[at + kHeaderBytes + i];
    const size_t header = kHeaderBytes + segments;
    if (at + header + body > size) return;
    ogg_page page{data + at, static_cast<long>(header), data + at + header, static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += header + body;
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned /*seed*/) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  ResealPages(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    hb::fuzz::CheckClip(hb::audio::DecodeOgg(bytes));
  } catch (const hb::audio::DecodeError&) {
  }
  // The silent output's reading of the same file (headers and length only).
  try {
    const hb::audio::ClipFormat format = hb::audio::MeasureOgg(bytes);
    const bool layout = format.channels == 1 || format.channels == 2;
    const bool rate = format.sampleRate >= hb::audio::kMinSampleRate && format.sampleRate <= hb::audio::kMaxSampleRate;
    if (!layout || !rate || format.frames <= 0 ||
        format.frames > hb::audio::MaxClipFrames(format.channels, format.sampleRate))
      std::abort();
  } catch (const hb::audio::DecodeError&) {
  }
  return 0;
}
