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
// The longest clip decoded, in seconds at its own sample rate: five minutes
// is far beyond any music loop the game ships (the longest is under 20 s), and
// at 48 kHz stereo it is 57.6 MB of samples. A file that claims or decodes to
// more is refused, so a damaged length cannot make a load eat the memory.
inline constexpr int kMaxClipSeconds = 300;
// The largest sound file read at all (64 MiB: five minutes of 48 kHz stereo WAV fit).
inline constexpr int64_t kMaxClipFileBytes = int64_t{64} << 20;

// RIFF/WAVE with PCM samples of 8 (unsigned) or 16 (signed little-endian) bits,
// mono or stereo, at most kMaxClipSeconds long. Throws DecodeError.
Pcm DecodeWav(std::span<const uint8_t> bytes);

// OGG Vorbis, mono or stereo, at most kMaxClipSeconds long, through the
// reference decoder (libvorbisfile). Every page must be whole and the stream
// closed: a truncated or chained file of mixed formats is refused. Throws DecodeError.
Pcm DecodeOgg(std::span<const uint8_t> bytes);

}  // namespace hb::audio
