#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

#include <functional>
#include <memory>
#include <vector>

namespace hb {

class AudioSource;

// The engine's sound output, one per engine (Engine::AddSystem). At the end of
// each frame it applies every source's fields, moves playback on by the frame's
// real (unscaled) time and notes which sources have finished.
//
// Which to create:
//   windowed  Create(AudioOutput::Device): the default sound card, or silence
//             (logged) when there is none;
//   headless  Create(AudioOutput::Silent), or Create(AudioOutput::Loopback)
//             where the mixed sound itself is checked.
class AudioSystem final : public EngineSystem {
 public:
  using DeviceOpener = std::function<std::unique_ptr<AudioBackend>()>;

  static std::unique_ptr<AudioSystem> Create(AudioOutput output);
  // The backend `open` gives; when it gives none, the silent backend, and the
  // log says sound is off.
  static std::unique_ptr<AudioSystem> CreateForDevice(const DeviceOpener& open);

  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // What the sound really goes to (Silent after a failed device).
  AudioOutput Output() const { return backend_->Output(); }

  // Gain of the whole mix, clamped to 0..1 (the listener's volume).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }
  // Silences the mix without touching the master volume (--mute).
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

  // Level of the block mixed at the end of the last frame: loopback output
  // only, zero otherwise.
  AudioLevel LastBlockLevel() const { return backend_->LastLevel(); }

  void EndFrame() override;

 private:
  friend class AudioSource;

  // Starts the source's clip from its beginning; false when no voice is left.
  bool Play(AudioSource& source);
  void Stop(AudioSource& source);
  void Release(AudioSource& source);
  void ApplyMasterGain();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;  // those holding a voice
  float masterVolume_ = 1;
  bool muted_ = false;
};

}  // namespace hb
