#pragma once

#include <fmt/format.h>

#include <algorithm>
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
// The longest clip decoded, in seconds at its own sample rate: five minutes
// is far beyond any music loop the game ships (the longest is under 20 s).
inline constexpr int kMaxClipSeconds = 300;
// And the most samples a clip holds, 57.6 MB: five minutes of 48 kHz stereo,
// so that a clip at a higher rate is shorter. A file that claims or decodes to
// more is refused, so a damaged length cannot make a load eat the memory.
inline constexpr int64_t kMaxClipSamples = int64_t{kMaxClipSeconds} * 48000 * 2;
// The largest sound file read at all (64 MiB: five minutes of 48 kHz stereo WAV fit).
inline constexpr int64_t kMaxClipFileBytes = int64_t{64} << 20;

// The most frames a clip of `channels` at `sampleRate` may hold.
inline int64_t MaxClipFrames(int channels, int sampleRate) {
  return std::min(int64_t{kMaxClipSeconds} * sampleRate, kMaxClipSamples / channels);
}

// Throws DecodeError when `frames` is more than MaxClipFrames allows.
inline void CheckClipLength(int64_t frames, int channels, int sampleRate) {
  const int64_t most = MaxClipFrames(channels, sampleRate);
  if (frames > most)
    throw DecodeError(fmt::format("lasts {:.1f} s; a clip is at most {:.1f} s at {} Hz with {} channel(s)",
                                  static_cast<double>(frames) / sampleRate, static_cast<double>(most) / sampleRate,
                                  sampleRate, channels));
}

// RIFF/WAVE with PCM samples of 8 (unsigned) or 16 (signed little-endian) bits,
// mono or stereo, within CheckClipLength. Throws DecodeError.
Pcm DecodeWav(std::span<const uint8_t> bytes);

// OGG Vorbis, mono or stereo, within CheckClipLength, through the
// reference decoder (libvorbisfile). Every page must be whole and the stream
// closed: a truncated or chained file of mixed formats is refused. Throws DecodeError.
Pcm DecodeOgg(std::span<const uint8_t> bytes);

// A clip's format and length in frames, read without decoding its sound.
struct ClipFormat {
  int channels = 0;
  int sampleRate = 0;
  int64_t frames = 0;
};

// What an OGG Vorbis file holds, from its pages and headers alone: the same
// checks as DecodeOgg up to the first sample, and the length its last page
// claims (of a sound file, the length it decodes to). Throws DecodeError.
ClipFormat MeasureOgg(std::span<const uint8_t> bytes);

}  // namespace hb::audio
