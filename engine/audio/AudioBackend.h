#pragma once

#include <memory>
#include <string_view>

namespace hb {

class AudioClip;

// Where the mixed sound goes.
enum class AudioOutput {
  Device,    // the sound card, through OpenAL Soft
  Loopback,  // OpenAL Soft mixing into memory as the clock advances (headless runs that check sound)
  Silent,    // nothing is mixed; sources still play out their length
};

// How a voice sounds; pushed again whenever a source's fields change.
struct VoiceParams {
  float volume = 1;  // linear gain, 0..1
  float pitch = 1;   // playback speed factor, > 0
  bool loop = false;
  bool operator==(const VoiceParams&) const = default;
};

// Level of a block of mixed output, on the -1..1 sample scale.
struct AudioLevel {
  float peak = 0;  // largest absolute sample
  float rms = 0;   // root mean square over every sample of every channel
};

// The output behind AudioSystem. A voice plays one clip at a time; the system
// owns one voice per AudioSource that has played. Engine-internal: game code
// uses AudioSource and AudioSystem.
class AudioBackend {
 public:
  using VoiceId = int;
  static constexpr VoiceId kNoVoice = -1;

  virtual ~AudioBackend() = default;
  virtual AudioOutput Output() const = 0;

  // A new stopped voice, or kNoVoice when the output has none left.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  // Starts `clip` from its beginning, replacing whatever the voice played.
  virtual void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Applies to the voice as it plays: a cleared loop lets the current pass end.
  virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;

  // Gain applied to the whole mix, 0..1.
  virtual void SetMasterGain(float gain) = 0;
  // Moves playback on by `seconds` of real time (the loopback output mixes them here).
  virtual void Advance(float seconds) = 0;
  // Level of the block mixed by the last Advance; zero where nothing is mixed.
  virtual AudioLevel LastLevel() const { return {}; }
};

}  // namespace hb
