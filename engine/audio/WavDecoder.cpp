/*
 * Decodes uncompressed WAV bytes into 16-bit samples, or throws a DecodeError that says what is
 * wrong. DecodeWav checks the outer header, walks the chunks once to find the format and the data
 * in whichever order they come, and converts only after both are known. Bounds are checked before
 * the Read helpers are called, as they make no range checks themselves.
 */
#include "engine/audio/AudioDecoders.h"

#include <fmt/format.h>

#include <optional>
#include <string_view>

namespace hb::audio {
namespace {

constexpr size_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr size_t kChunkHeaderBytes = 8;  // id, size
constexpr size_t kPcmFormatBytes = 16;   // the fields every fmt chunk has
constexpr size_t kExtensibleFormatBytes = 40;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are stored low byte first: the bytes 0x44 0xAC give 0xAC44, or 44100. The caller
// makes sure that at + 1 is in range.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Each byte is widened to unsigned before its shift, so the top byte cannot run into the sign bit
// of an int.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::string_view ReadId(std::span<const uint8_t> bytes, size_t at) {
  return {reinterpret_cast<const char*>(bytes.data() + at), 4};
}

struct Format {
  int channels;
  int sampleRate;
  int bitsPerSample;
  size_t blockAlign;  // bytes per frame
};

// Returns only formats with 1 or 2 channels, 8 or 16 bits and a matching block align, so
// blockAlign is 1 to 4 and callers may divide by it.
Format ParseFormat(std::span<const uint8_t> chunk) {
  if (chunk.size() < kPcmFormatBytes)
    throw DecodeError(fmt::format("fmt chunk is {} bytes; at least {} expected", chunk.size(), kPcmFormatBytes));
  uint16_t tag = ReadU16(chunk, 0);
  if (tag == kFormatExtensible) {
    if (chunk.size() < kExtensibleFormatBytes)
      throw DecodeError(
          fmt::format("extensible fmt chunk is {} bytes; {} expected", chunk.size(), kExtensibleFormatBytes));
    tag = ReadU16(chunk, 24);  // the first two bytes of the sub-format GUID name the coding
  }
  if (tag != kFormatPcm)
    throw DecodeError(fmt::format("sample format {} is not PCM (1); compressed WAV is not supported", tag));

  Format format{};
  format.channels = ReadU16(chunk, 2);
  const uint32_t sampleRate = ReadU32(chunk, 4);
  format.blockAlign = ReadU16(chunk, 12);
  format.bitsPerSample = ReadU16(chunk, 14);
  if (format.channels != 1 && format.channels != 2)
    throw DecodeError(fmt::format("{} channels; mono (1) or stereo (2) expected", format.channels));
  // Compared while still unsigned, so a huge rate cannot turn negative in the conversion to int
  // and slip under the maximum.
  if (sampleRate < static_cast<uint32_t>(kMinSampleRate) || sampleRate > static_cast<uint32_t>(kMaxSampleRate))
    throw DecodeError(
        fmt::format("sample rate {} Hz; {} to {} Hz expected", sampleRate, kMinSampleRate, kMaxSampleRate));
  format.sampleRate = static_cast<int>(sampleRate);
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
    throw DecodeError(fmt::format("{} bits per sample; 8 or 16 expected", format.bitsPerSample));
  const size_t frameBytes = static_cast<size_t>(format.channels) * format.bitsPerSample / 8;
  if (format.blockAlign != frameBytes)
    throw DecodeError(fmt::format("block align {} does not match {} channels of {} bits ({} expected)",
                                  format.blockAlign, format.channels, format.bitsPerSample, frameBytes));
  return format;
}

std::vector<int16_t> ConvertSamples(std::span<const uint8_t> data, const Format& format) {
  if (data.empty()) throw DecodeError("data chunk holds no samples");
  if (data.size() % format.blockAlign != 0)
    throw DecodeError(
        fmt::format("data chunk is {} bytes, not a whole number of {}-byte frames", data.size(), format.blockAlign));
  // Counts samples, not frames: 8 bytes at 16 bits give 4 samples, which is 2 stereo frames.
  std::vector<int16_t> samples(data.size() * 8 / format.bitsPerSample);
  // Centring and scaling by 256 spreads 8-bit input over the 16-bit range: 0 becomes -32768, 128
  // becomes 0 and 255 becomes 32512.
  if (format.bitsPerSample == 8) {
    // 8-bit WAV samples are unsigned with 128 as silence.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
  } else {
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(ReadU16(data, 2 * i));
  }
  return samples;
}

}  // namespace

Pcm DecodeWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < kRiffHeaderBytes)
    throw DecodeError(
        fmt::format("file is {} bytes, shorter than a RIFF header ({} bytes)", bytes.size(), kRiffHeaderBytes));
  if (ReadId(bytes, 0) != "RIFF" || ReadId(bytes, 8) != "WAVE") throw DecodeError("not a RIFF/WAVE file");
  // The size field leaves out the first 8 bytes, so a 44-byte file stores 36. The sum is 64-bit so
  // that a field near the 32-bit limit cannot wrap. Bytes after riffEnd are ignored.
  const uint64_t riffEnd = uint64_t{8} + ReadU32(bytes, 4);
  if (riffEnd > bytes.size())
    throw DecodeError(
        fmt::format("RIFF size says {} bytes but the file is {} bytes (truncated?)", riffEnd, bytes.size()));
  if (riffEnd < kRiffHeaderBytes) throw DecodeError(fmt::format("RIFF size {} is too small", riffEnd - 8));

  std::optional<Format> format;
  std::span<const uint8_t> data;
  bool haveData = false;
  size_t at = kRiffHeaderBytes;
  while (at < riffEnd) {
    if (at + kChunkHeaderBytes > riffEnd)
      throw DecodeError(fmt::format("chunk header at byte {} is cut off by the end of the RIFF data", at));
    const std::string_view id = ReadId(bytes, at);
    const uint32_t size = ReadU32(bytes, at + 4);
    const size_t body = at + kChunkHeaderBytes;
    if (body + uint64_t{size} > riffEnd)
      throw DecodeError(
          fmt::format("'{}' chunk at byte {} says {} bytes but only {} remain", id, at, size, riffEnd - body));
    const std::span<const uint8_t> chunk = bytes.subspan(body, size);
    // The first of each chunk counts; later repeats are ignored.
    if (id == "fmt " && !format) {
      format = ParseFormat(chunk);
    } else if (id == "data" && !haveData) {
      data = chunk;
      haveData = true;
    }
    // A 5-byte chunk at 12 has its body at 20, and the next chunk starts at 26. If the last
    // chunk's pad byte is absent, this lands one past riffEnd and the loop ends.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!format) throw DecodeError("no 'fmt ' chunk");
  if (!haveData) throw DecodeError("no 'data' chunk");

  // The length is checked before ConvertSamples allocates room for the samples.
  CheckClipLength(static_cast<int64_t>(data.size() / format->blockAlign), format->channels, format->sampleRate);

  Pcm pcm;
  pcm.channels = format->channels;
  pcm.sampleRate = format->sampleRate;
  pcm.samples = ConvertSamples(data, *format);
  return pcm;
}

}  // namespace hb::audio
