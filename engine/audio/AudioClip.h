#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hb {

// A decoded sound: interleaved signed 16-bit PCM, mono or stereo. A clip never
// changes once made, so any number of sources share one (std::shared_ptr).
class AudioClip {
 public:
  // Loads a WAV (PCM, 8 or 16 bits, mono or stereo) or an OGG Vorbis file,
  // told apart by its first bytes. A missing or malformed file logs an error
  // naming the file and the fault and gives nullptr: a source without a clip
  // stays silent and play goes on.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // The same without logging, for a worker thread (the log is the main
  // thread's): the clip, or nullptr and the line Load would have logged.
  struct Loaded {
    std::shared_ptr<AudioClip> clip;
    std::string error;
  };
  static Loaded TryLoad(const std::filesystem::path& file);
  // The same for an output that plays nothing (AudioOutput::Silent), which
  // needs only a clip's length: an OGG file is checked as far as its headers
  // and measured, not decoded, and the clip holds no samples (HasSamples()
  // false); a WAV file, its own samples, is loaded in full.
  static Loaded TryMeasure(const std::filesystem::path& file);

  // A clip made in code. `samples` holds frames of `channels` (1 or 2)
  // interleaved samples at `sampleRate` frames per second. Bad arguments log an
  // error naming `name` and give nullptr.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels, int sampleRate,
                                                std::string name);

  // The file or name the clip was made from (for log lines).
  const std::string& Name() const { return name_; }
  // 1 (mono) or 2 (stereo, left first).
  int Channels() const { return channels_; }
  // Frames per second.
  int SampleRate() const { return sampleRate_; }
  // Samples per channel.
  int64_t FrameCount() const { return frameCount_; }
  // Seconds of one pass at pitch 1.
  double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
  // Interleaved samples, FrameCount() * Channels() of them; none for a
  // measured clip.
  std::span<const int16_t> Samples() const { return samples_; }
  bool HasSamples() const { return !samples_.empty(); }

 private:
  AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name);
  AudioClip(int64_t frameCount, int channels, int sampleRate, std::string name);

  std::vector<int16_t> samples_;
  int64_t frameCount_;
  int channels_;
  int sampleRate_;
  std::string name_;
};

}  // namespace hb
