#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

#include <memory>

namespace hb {

class AudioClip;
class AudioSystem;

// Plays a clip through the engine's AudioSystem. The fields may be changed at
// any time; the system applies them at the end of the frame, so clearing
// `loop` while the source plays lets the current pass finish. Deactivating or
// destroying the entity stops it.
class AudioSource : public Component {
 public:
  // What Play starts; read when Play is called. Null: nothing plays.
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  // Linear gain, clamped to 0..1. A source at 0 keeps playing, unheard.
  float volume = 1;
  // Playback speed factor (1 = as recorded), clamped to kMinPitch..kMaxPitch.
  float pitch = 1;
  // Plays each time the source becomes active and enabled.
  bool playOnAwake = false;

  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4.0f;

  ~AudioSource() override;

  // Starts the clip from its beginning (restarting it if it plays). Does
  // nothing on an inactive source, one without a clip, or with no AudioSystem.
  void Play();
  void Stop();
  // True from Play until the clip ends (a non-looping pass) or Stop.
  bool IsPlaying() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  VoiceParams CurrentParams() const;
  // Gives the voice back to the system; the source can play again later.
  void Release();

  AudioSystem* system_ = nullptr;  // set while it holds a voice
  AudioBackend::VoiceId voice_ = AudioBackend::kNoVoice;
  VoiceParams applied_;  // what the voice was last given
  bool playing_ = false;
};

}  // namespace hb
