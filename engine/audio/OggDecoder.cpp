#include "engine/audio/AudioDecoders.h"

#include <fmt/format.h>

#include <climits>
#include <memory>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace hb::audio {
namespace {

// Frames decoded per call; the output grows by this much at a time.
constexpr int kDecodeFrames = 4096;

std::string DescribeVorbisError(int code) {
  switch (code) {
    case VORBIS_outofmem: return "out of memory while decoding";
    case VORBIS_feature_not_supported: return "uses a Vorbis feature the decoder lacks (floor 0)";
    case VORBIS_too_many_channels: return "has too many channels";
    case VORBIS_unexpected_eof: return "ends in the middle of the stream (truncated?)";
    case VORBIS_invalid_setup: return "has a damaged Vorbis setup header";
    case VORBIS_invalid_stream: return "has a damaged Vorbis stream";
    case VORBIS_missing_capture_pattern: return "is not an OGG stream (no 'OggS' page)";
    case VORBIS_invalid_first_page: return "has a damaged first OGG page";
    case VORBIS_bad_packet_type: return "does not hold a Vorbis stream";
    default: return fmt::format("could not be decoded as OGG Vorbis (decoder error {})", code);
  }
}

struct VorbisCloser {
  void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};

}  // namespace

Pcm DecodeOgg(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw DecodeError("file is too large for an OGG clip");
  int error = 0;
  std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
  if (!vorbis) throw DecodeError(DescribeVorbisError(error));

  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels != 1 && info.channels != 2)
    throw DecodeError(fmt::format("{} channels; mono (1) or stereo (2) expected", info.channels));
  if (info.sample_rate < static_cast<unsigned>(kMinSampleRate) ||
      info.sample_rate > static_cast<unsigned>(kMaxSampleRate))
    throw DecodeError(
        fmt::format("sample rate {} Hz; {} to {} Hz expected", info.sample_rate, kMinSampleRate, kMaxSampleRate));

  Pcm pcm;
  pcm.channels = info.channels;
  pcm.sampleRate = static_cast<int>(info.sample_rate);
  size_t used = 0;
  for (;;) {
    pcm.samples.resize(used + size_t{kDecodeFrames} * info.channels);
    const int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), info.channels, pcm.samples.data() + used,
                                                                kDecodeFrames * info.channels);
    if (frames <= 0) break;
    used += static_cast<size_t>(frames) * info.channels;
  }
  pcm.samples.resize(used);
  const int decodeError = stb_vorbis_get_error(vorbis.get());
  if (decodeError != VORBIS__no_error && decodeError != VORBIS_need_more_data)
    throw DecodeError(DescribeVorbisError(decodeError));
  if (pcm.samples.empty()) throw DecodeError("the Vorbis stream holds no samples");
  return pcm;
}

}  // namespace hb::audio
