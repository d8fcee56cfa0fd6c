/*
 * Simulates playback by time alone: Play rewinds a voice's cursor, Advance moves it on, and
 * reaching the clip's end wraps or stops it.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioClip.h"

#include <cmath>

namespace hb {

// The id is a slot index; the first free slot is reused before the table grows.
SilentBackend::VoiceId SilentBackend::CreateVoice() {
  size_t free = 0;
  while (free < voices_.size() && voices_[free].inUse) ++free;
  if (free == voices_.size()) voices_.emplace_back();
  voices_[free] = Voice{};
  voices_[free].inUse = true;
  return static_cast<VoiceId>(free);
}

void SilentBackend::DestroyVoice(VoiceId voice) { voices_[voice] = Voice{}; }

void SilentBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  Voice& v = voices_[voice];
  v.clip = std::move(clip);
  v.params = params;
  v.cursor = 0;
  v.playing = v.clip != nullptr;
}

void SilentBackend::Stop(VoiceId voice) { voices_[voice].playing = false; }

void SilentBackend::SetParams(VoiceId voice, const VoiceParams& params) { voices_[voice].params = params; }

bool SilentBackend::IsPlaying(VoiceId voice) const { return voices_[voice].playing; }

void SilentBackend::Advance(float seconds) {
  for (Voice& v : voices_) {
    if (!v.playing) continue;
    const double frames = static_cast<double>(v.clip->FrameCount());
    // Seconds times pitch times rate gives frames: 0.5 s at pitch 2 and 44100 Hz moves 44100
    // frames.
    v.cursor += seconds * v.params.pitch * v.clip->SampleRate();
    if (v.cursor < frames) continue;
    if (v.params.loop) {
      // Keeps the overshoot: at 250 in a 100-frame clip, playback goes on from 50.
      v.cursor = std::fmod(v.cursor, frames);
    } else {
      v.playing = false;
    }
  }
}

}  // namespace hb
