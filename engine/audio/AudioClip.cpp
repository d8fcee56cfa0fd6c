/*
 * Makes clips from sound files or from samples built in code. For a file, ReadFile fetches the
 * bytes and Decode picks the decoder by the leading magic; both report faults by throwing
 * DecodeError. TryLoad and TryMeasure turn that exception into a null clip with a message, and
 * Load adds the logging. FromSamples checks its arguments itself and returns null after logging a
 * fault.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoders.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"

#include <string_view>
#include <system_error>

namespace hb {
namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  // The size is checked before reading, so an oversized file never reaches memory. If the size
  // cannot be had, the read below goes ahead and reports the cause.
  if (!error && size > static_cast<uintmax_t>(audio::kMaxClipFileBytes))
    throw audio::DecodeError(
        fmt::format("file is {} bytes; a sound file is at most {} bytes", size, audio::kMaxClipFileBytes));
  try {
    return ReadWholeFile(file);
  } catch (const std::system_error& failure) {
    // Callers catch only DecodeError, so a read failure has to become one to end up as a message.
    throw audio::DecodeError(fmt::format("cannot open or read the file ({})", failure.code().message()));
  }
}

// The length test comes first, so a file shorter than the magic gives false instead of a read past
// its end.
bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic, size_t at = 0) {
  return bytes.size() >= at + magic.size() &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()) + at, magic.size()) == magic;
}

audio::Pcm Decode(std::span<const uint8_t> bytes) {
  if (StartsWith(bytes, "RIFF")) return audio::DecodeWav(bytes);
  if (StartsWith(bytes, "OggS")) return audio::DecodeOgg(bytes);
  throw audio::DecodeError("neither a WAV (RIFF) nor an OGG Vorbis (OggS) file");
}

std::string NotLoaded(const std::filesystem::path& file, const audio::DecodeError& error) {
  return fmt::format("Sound '{}' not loaded: {}", file.string(), error.what());
}

}  // namespace

// The frame count is taken from the member, since the parameter has been moved from; samples_ must
// therefore stay declared before frameCount_. Six stereo samples give 3 frames. Channels must not
// be zero.
AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      frameCount_(static_cast<int64_t>(samples_.size()) / channels),
      channels_(channels),
      sampleRate_(sampleRate),
      name_(std::move(name)) {}

AudioClip::AudioClip(int64_t frameCount, int channels, int sampleRate, std::string name)
    : frameCount_(frameCount), channels_(channels), sampleRate_(sampleRate), name_(std::move(name)) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  Loaded loaded = TryLoad(file);
  if (!loaded.clip) Log::Error("{}", loaded.error);
  return std::move(loaded.clip);
}

AudioClip::Loaded AudioClip::TryLoad(const std::filesystem::path& file) {
  try {
    audio::Pcm pcm = Decode(ReadFile(file));
    return {
        std::shared_ptr<AudioClip>(new AudioClip(std::move(pcm.samples), pcm.channels, pcm.sampleRate, file.string())),
        ""};
  } catch (const audio::DecodeError& error) {
    return {nullptr, NotLoaded(file, error)};
  }
}

AudioClip::Loaded AudioClip::TryMeasure(const std::filesystem::path& file) {
  try {
    const std::vector<uint8_t> bytes = ReadFile(file);
    // Anything but OGG goes through Decode, so an unknown format gets the same error here as from
    // TryLoad.
    if (!StartsWith(bytes, "OggS")) {
      audio::Pcm pcm = Decode(bytes);
      return {std::shared_ptr<AudioClip>(
                  new AudioClip(std::move(pcm.samples), pcm.channels, pcm.sampleRate, file.string())),
              ""};
    }
    const audio::ClipFormat format = audio::MeasureOgg(bytes);
    return {std::shared_ptr<AudioClip>(new AudioClip(format.frames, format.channels, format.sampleRate, file.string())),
            ""};
  } catch (const audio::DecodeError& error) {
    return {nullptr, NotLoaded(file, error)};
  }
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int sampleRate,
                                                  std::string name) {
  // The order of the checks matters: channels are known to be 1 or 2 before the remainder divides
  // by them, and empty input, whose remainder is 0, is caught earlier. Seven samples in stereo
  // leave a remainder of 1 and are refused.
  std::string fault;
  if (channels != 1 && channels != 2) {
    fault = "channels must be 1 or 2";
  } else if (sampleRate < audio::kMinSampleRate || sampleRate > audio::kMaxSampleRate) {
    fault = fmt::format("sample rate must be {} to {} Hz", audio::kMinSampleRate, audio::kMaxSampleRate);
  } else if (samples.empty()) {
    fault = "no samples";
  } else if (samples.size() % channels != 0) {
    fault = "sample count is not a whole number of frames";
  }
  if (!fault.empty()) {
    Log::Error("Sound '{}' not made: {} (channels {}, sample rate {}, {} samples)", name, fault, channels, sampleRate,
               samples.size());
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(samples), channels, sampleRate, std::move(name)));
}

}  // namespace hb
