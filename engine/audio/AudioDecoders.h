#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// Decoders behind AudioClip::Load. Engine-internal: game code loads clips.
namespace hb::audio {

// Interleaved signed 16-bit PCM as decoded from a file.
struct Pcm {
  std::vector<int16_t> samples;
  int channels = 0;
  int sampleRate = 0;
};

// What was wrong with the file's contents, in words for the log line.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Frame rates a clip may have; anything outside is a damaged header.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

// RIFF/WAVE with PCM samples of 8 (unsigned) or 16 (signed little-endian) bits,
// mono or stereo. Throws DecodeError.
Pcm DecodeWav(std::span<const uint8_t> bytes);

// OGG Vorbis, mono or stereo. Throws DecodeError.
Pcm DecodeOgg(std::span<const uint8_t> bytes);

}  // namespace hb::audio
