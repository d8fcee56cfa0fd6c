#pragma once

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace hb {

// No output. Each voice keeps a play cursor that the clock moves on, so a
// source plays for its clip's length, loops and finishes as it would if heard.
class SilentBackend final : public AudioBackend {
 public:
  AudioOutput Output() const override { return AudioOutput::Silent; }
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetParams(VoiceId voice, const VoiceParams& params) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterGain(float /*gain*/) override {}
  void Advance(float seconds) override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    double cursor = 0;  // frames into the clip
    bool playing = false;
    bool inUse = false;
  };
  std::vector<Voice> voices_;
};

}  // namespace hb
