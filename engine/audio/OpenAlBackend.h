#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace hb {

// OpenAL Soft output, either a sound device or a loopback device that mixes
// into memory when Advance asks. Sources are not positioned: every voice plays
// at the listener, as the game's sounds are all two-dimensional.
class OpenAlBackend final : public AudioBackend {
 public:
  // The named playback device (nullptr: the system default), or nullptr when
  // none opens (no sound card).
  static std::unique_ptr<AudioBackend> OpenDevice(const char* deviceName = nullptr);
  // A loopback device mixing stereo at `sampleRate` frames per second, or
  // nullptr when OpenAL lacks ALC_SOFT_loopback.
  static std::unique_ptr<AudioBackend> OpenLoopback(int sampleRate = 48000);

  ~OpenAlBackend() override;

  AudioOutput Output() const override;
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetParams(VoiceId voice, const VoiceParams& params) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterGain(float gain) override;
  void Advance(float seconds) override;
  AudioLevel LastLevel() const override;

 private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hb
