#include "engine/audio/AudioDecoders.h"

#include <fmt/format.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace hb::audio {
namespace {

// Bytes asked of the decoder per call; the output grows by at most this much at a time.
constexpr int kDecodeBytes = 16384;
// Samples a byte of Vorbis decodes to at most, for the room reserved up front:
// the game's music decodes to 7 to 9.
constexpr int64_t kReservedSamplesPerByte = 16;

// The file's bytes as a stream for vorbisfile's callbacks.
struct MemoryStream {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

size_t ReadStream(void* out, size_t size, size_t count, void* source) {
  auto& stream = *static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (stream.bytes.size() - stream.at) / size);
  std::memcpy(out, stream.bytes.data() + stream.at, items * size);
  stream.at += items * size;
  return items;
}

int SeekStream(void* source, ogg_int64_t offset, int whence) {
  auto& stream = *static_cast<MemoryStream*>(source);
  const auto size = static_cast<ogg_int64_t>(stream.bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream.at);
  if (whence == SEEK_END) base = size;
  if (offset < -base || offset > size - base) return -1;
  stream.at = static_cast<size_t>(base + offset);
  return 0;
}

long TellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

std::string DescribeOpenError(int code) {
  switch (code) {
    case OV_EREAD: return "could not be read as an OGG stream";
    case OV_ENOTVORBIS: return "does not hold a Vorbis stream";
    case OV_EVERSION: return "has a Vorbis version this decoder does not know";
    case OV_EBADHEADER: return "has a damaged Vorbis header";
    case OV_EFAULT: return "made the Vorbis decoder fail (internal fault)";
    default: return fmt::format("could not be opened as OGG Vorbis (decoder error {})", code);
  }
}

// Every OGG page in the file must be whole and the last one must close the
// stream; a file cut short still decodes up to its last whole page, so this
// is the only sign that it was truncated.
void CheckPages(std::span<const uint8_t> bytes) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (buffer == nullptr) {
    ogg_sync_clear(&sync);
    throw DecodeError("file is too large for an OGG clip");
  }
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  ogg_page page;
  bool lastClosesStream = false;
  bool damaged = false;
  for (int result; (result = ogg_sync_pageout(&sync, &page)) != 0;) {
    if (result < 0) {
      damaged = true;
      continue;
    }
    lastClosesStream = ogg_page_eos(&page) != 0;
  }
  ogg_sync_clear(&sync);
  if (damaged) throw DecodeError("has a damaged OGG page (garbage or a bad checksum)");
  if (!lastClosesStream) throw DecodeError("ends in the middle of the stream (truncated?)");
}

struct VorbisFile {
  OggVorbis_File file{};
  ~VorbisFile() { ov_clear(&file); }
};

// Checks the pages, opens the stream and checks its format and the length
// its pages claim, refused before anything is decoded.
ClipFormat Open(std::span<const uint8_t> bytes, MemoryStream& stream, VorbisFile& vorbis) {
  if (bytes.size() > static_cast<size_t>(kMaxClipFileBytes))
    throw DecodeError(
        fmt::format("file is {} bytes; an OGG clip is at most {} bytes", bytes.size(), kMaxClipFileBytes));
  CheckPages(bytes);

  const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
  if (const int error = ov_open_callbacks(&stream, &vorbis.file, nullptr, 0, callbacks); error != 0)
    throw DecodeError(DescribeOpenError(error));

  const vorbis_info* info = ov_info(&vorbis.file, -1);
  if (info == nullptr) throw DecodeError("has no Vorbis stream header");
  if (info->channels != 1 && info->channels != 2)
    throw DecodeError(fmt::format("{} channels; mono (1) or stereo (2) expected", info->channels));
  if (info->rate < kMinSampleRate || info->rate > kMaxSampleRate)
    throw DecodeError(
        fmt::format("sample rate {} Hz; {} to {} Hz expected", info->rate, kMinSampleRate, kMaxSampleRate));
  const ClipFormat format{info->channels, static_cast<int>(info->rate), ov_pcm_total(&vorbis.file, -1)};
  CheckClipLength(format.frames, format.channels, format.sampleRate);
  return format;
}

}  // namespace

ClipFormat MeasureOgg(std::span<const uint8_t> bytes) {
  MemoryStream stream{bytes};
  VorbisFile vorbis;
  const ClipFormat format = Open(bytes, stream, vorbis);
  if (format.frames <= 0) throw DecodeError("the Vorbis stream holds no samples");
  return format;
}

Pcm DecodeOgg(std::span<const uint8_t> bytes) {
  MemoryStream stream{bytes};
  VorbisFile vorbis;
  const ClipFormat format = Open(bytes, stream, vorbis);
  const int channels = format.channels;
  const int rate = format.sampleRate;
  Pcm pcm;
  pcm.channels = channels;
  pcm.sampleRate = rate;
  // Room for the claimed length and one more read, so the samples are not
  // copied while they grow, nor left in twice the room they need; at most
  // kReservedSamplesPerByte per byte of the file, so a damaged claim reserves
  // no more than the file could plausibly decode to (past that it grows).
  const int64_t claimed =
      std::clamp<int64_t>(format.frames * channels, 0, static_cast<int64_t>(bytes.size()) * kReservedSamplesPerByte);
  pcm.samples.reserve(static_cast<size_t>(claimed) + kDecodeBytes / sizeof(int16_t));
  size_t used = 0;
  for (;;) {
    pcm.samples.resize(used + kDecodeBytes / sizeof(int16_t));
    int link = 0;
    const long read = ov_read(&vorbis.file, reinterpret_cast<char*>(pcm.samples.data() + used), kDecodeBytes,
                              std::endian::native == std::endian::big, sizeof(int16_t), 1, &link);
    if (read == 0) break;
    if (read < 0)
      throw DecodeError(read == OV_HOLE ? "has a gap or a damaged page in the middle of the stream"
                                        : "has a damaged Vorbis stream");
    // A chained file may switch formats between its parts; one clip has one.
    const vorbis_info* part = ov_info(&vorbis.file, link);
    if (part == nullptr || part->channels != channels || part->rate != rate)
      throw DecodeError("changes its channels or sample rate part way through");
    used += static_cast<size_t>(read) / sizeof(int16_t);
    CheckClipLength(static_cast<int64_t>(used / channels), channels, rate);
  }
  pcm.samples.resize(used);
  if (pcm.samples.empty()) throw DecodeError("the Vorbis stream holds no samples");
  if (pcm.samples.size() % channels != 0) throw DecodeError("the Vorbis stream ends in the middle of a frame");
  return pcm;
}

}  // namespace hb::audio
