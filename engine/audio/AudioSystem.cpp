/*
 * Carries the state of playing sources to one backend and brings their finished state back. A
 * source joins the list on its first successful Play and leaves it on Release, so the list and the
 * voice ids held in the sources change together. EndFrame pushes changed parameters, advances the
 * backend and then reads back which voices still play.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace hb {

std::unique_ptr<AudioSystem> AudioSystem::Create(AudioOutput output) {
  switch (output) {
    case AudioOutput::Device: return CreateForDevice([] { return OpenAlBackend::OpenDevice(); });
    case AudioOutput::Loopback:
      // A null loopback falls through to the warning and the silent backend below, so the result
      // is never null.
      if (auto loopback = OpenAlBackend::OpenLoopback()) return std::make_unique<AudioSystem>(std::move(loopback));
      Log::Warning("OpenAL has no loopback device; sound is off");
      break;
    case AudioOutput::Silent: break;
  }
  return std::make_unique<AudioSystem>(std::make_unique<SilentBackend>());
}

std::unique_ptr<AudioSystem> AudioSystem::CreateForDevice(const DeviceOpener& open) {
  std::unique_ptr<AudioBackend> backend = open();
  if (backend == nullptr) {
    Log::Warning("No audio device; sound is off");
    backend = std::make_unique<SilentBackend>();
  }
  return std::make_unique<AudioSystem>(std::move(backend));
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  assert(backend_ != nullptr);
}

AudioSystem::~AudioSystem() {
  // Sources normally give their voices back while their scenes die; any left
  // over must not reach a backend that is gone.
  for (AudioSource* source : sources_) {
    source->system_ = nullptr;
    source->voice_ = AudioBackend::kNoVoice;
    source->playing_ = false;
  }
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterGain();
}

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  ApplyMasterGain();
}

void AudioSystem::ApplyMasterGain() { backend_->SetMasterGain(muted_ ? 0.0f : masterVolume_); }

void AudioSystem::EndFrame() {
  for (AudioSource* source : sources_) {
    const VoiceParams params = source->CurrentParams();
    if (params == source->applied_) continue;
    backend_->SetParams(source->voice_, params);
    source->applied_ = params;
  }
  // Parameters go in before time moves, so a loop cleared this frame already counts for this
  // advance; the playing state is read only afterwards.
  backend_->Advance(Time::UnscaledDeltaTime());
  for (AudioSource* source : sources_)
    if (source->playing_) source->playing_ = backend_->IsPlaying(source->voice_);
}

bool AudioSystem::Play(AudioSource& source) {
  // A source keeps its voice between plays, so a restart neither creates a second voice nor lists
  // the source twice.
  if (source.voice_ == AudioBackend::kNoVoice) {
    source.voice_ = backend_->CreateVoice();
    if (source.voice_ == AudioBackend::kNoVoice) return false;
    source.system_ = this;
    sources_.push_back(&source);
  }
  source.applied_ = source.CurrentParams();
  backend_->Play(source.voice_, source.clip, source.applied_);
  // Having a voice is not enough: the backend may have had no clip it could start.
  return backend_->IsPlaying(source.voice_);
}

void AudioSystem::Stop(AudioSource& source) { backend_->Stop(source.voice_); }

void AudioSystem::Release(AudioSource& source) {
  backend_->DestroyVoice(source.voice_);
  std::erase(sources_, &source);
  source.system_ = nullptr;
  source.voice_ = AudioBackend::kNoVoice;
}

}  // namespace hb
