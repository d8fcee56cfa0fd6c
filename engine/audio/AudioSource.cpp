/*
 * Passes play, stop and release requests on to the AudioSystem and keeps playing_ in step with
 * them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <algorithm>

namespace hb {

AudioSource::~AudioSource() { Release(); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Sound not played: '{}' is inactive", GetEntity().Name());
    return;
  }
  if (clip == nullptr) {
    // Playing without a clip also ends a sound started from an earlier clip.
    Stop();
    return;
  }
  AudioSystem* system = system_;
  // Exists is asked first, so a source used without an engine ends in the warning below.
  if (system == nullptr && Engine::Exists()) system = Engine::Current().GetSystem<AudioSystem>();
  if (system == nullptr) {
    Log::Warning("Sound '{}' not played: the engine has no AudioSystem", clip->Name());
    return;
  }
  playing_ = system->Play(*this);
}

void AudioSource::Stop() {
  if (system_ != nullptr) system_->Stop(*this);
  playing_ = false;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

VoiceParams AudioSource::CurrentParams() const {
  // Limits only what the voice receives: a volume of 1.5 plays at 1 while the field keeps 1.5.
  return {std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, kMinPitch, kMaxPitch), loop};
}

void AudioSource::Release() {
  if (system_ != nullptr) system_->Release(*this);
  playing_ = false;
}

}  // namespace hb
