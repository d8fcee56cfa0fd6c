/*
 * Plays clips through OpenAL, with voice ids that index a table of OpenAL sources and one shared
 * buffer per clip. Play uploads a clip on first use, attaches its buffer to the voice's source and
 * holds the clip while it is attached; Advance later deletes the buffers of clips nobody holds.
 * OpenAL source, buffer and listener calls act on the current context, so the public methods that
 * make them bind this backend's own first. A device mixes by itself, while a loopback mixes in
 * Advance as many frames as the elapsed time calls for.
 */
#include "engine/audio/OpenAlBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace hb {
namespace {

// Frames mixed per loopback render call: bounds the scratch block however long
// a frame is (a hitch of seconds still plays out in full).
constexpr int kRenderChunkFrames = 1024;
constexpr int kLoopbackChannels = 2;

}  // namespace

struct OpenAlBackend::Impl {
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the clip, and so its buffer, alive while attached
    bool inUse = false;
  };
  struct Buffer {
    // Weak, so this table does not keep a clip alive; once it expires, the buffer can be deleted.
    std::weak_ptr<const AudioClip> clip;
    ALuint name = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int sampleRate = 0;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  double framesOwed = 0;     // real time not yet mixed, in frames
  std::vector<float> block;  // loopback scratch, kRenderChunkFrames stereo frames
  AudioLevel lastLevel;
  std::vector<Voice> voices;
  // One buffer per clip; dropped once no one holds the clip.
  std::unordered_map<const AudioClip*, Buffer> buffers;

  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source. The context is then unset before it is destroyed, and the device closes last, since it
  // cannot close while it still has a context.
  ~Impl() {
    Bind();
    for (const Voice& voice : voices)
      if (voice.inUse) alDeleteSources(1, &voice.source);
    for (const auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  // Another system's context may be current (tests make several in turn).
  void Bind() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // Returns the clip's OpenAL buffer, uploading the samples on first use, or 0 after logging why
  // there is none. Zero is never the name of a real buffer, so Play can attach it to mean no
  // buffer.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      // The map key is only an address, so the weak pointer must still lead to this same clip
      // before the buffer is reused.
      if (it->second.clip.lock() == clip) return it->second.name;
      // A dead clip's address was reused; its buffer is attached nowhere.
      alDeleteBuffers(1, &it->second.name);
      // The old entry must be gone before the emplace below, which leaves an existing key's entry
      // as it is.
      buffers.erase(it);
    }
    if (!clip->HasSamples()) {
      Log::Error("Sound '{}' not played: it was measured for a silent output, not decoded", clip->Name());
      return 0;
    }
    const size_t bytes = clip->Samples().size_bytes();
    if (bytes > static_cast<size_t>(INT_MAX)) {
      Log::Error("Sound '{}' not played: {} bytes is too long for one OpenAL buffer", clip->Name(), bytes);
      return 0;
    }
    ALuint name = 0;
    // OpenAL keeps an error until it is read; this clears an older one so that the check below
    // reports only the upload.
    alGetError();
    alGenBuffers(1, &name);
    alBufferData(name, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->Samples().data(),
                 static_cast<ALsizei>(bytes), clip->SampleRate());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      Log::Error("Sound '{}' not played: OpenAL refused its buffer ({})", clip->Name(), alGetString(error));
      alDeleteBuffers(1, &name);
      return 0;
    }
    buffers.emplace(clip.get(), Buffer{clip, name});
    return name;
  }

  // Voices hold their attached clips, so an expired clip's buffer is on no source and can be
  // deleted.
  void ReleaseUnusedBuffers() {
    std::erase_if(buffers, [](const auto& entry) {
      if (!entry.second.clip.expired()) return false;
      alDeleteBuffers(1, &entry.second.name);
      return true;
    });
  }

  // Mixes the frames in chunks and measures peak and RMS over the whole run, both channels
  // together: 2500 frames render as 1024, 1024 and 452. `frames` must be above zero, as the sum is
  // divided by it; Advance returns early otherwise.
  void Render(int64_t frames) {
    double sumSquares = 0;
    float peak = 0;
    for (int64_t left = frames; left > 0;) {
      const int chunk = static_cast<int>(std::min<int64_t>(left, kRenderChunkFrames));
      renderSamples(device, block.data(), chunk);
      for (int i = 0; i < chunk * kLoopbackChannels; ++i) {
        sumSquares += double{block[i]} * block[i];
        peak = std::max(peak, std::abs(block[i]));
      }
      left -= chunk;
    }
    lastLevel = {peak, static_cast<float>(std::sqrt(sumSquares / static_cast<double>(frames * kLoopbackChannels)))};
  }
};

std::unique_ptr<AudioBackend> OpenAlBackend::OpenDevice(const char* deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (device == nullptr) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr) {
    Log::Error("Sound device '{}' opened but gave no OpenAL context", alcGetString(device, ALC_DEVICE_SPECIFIER));
    alcCloseDevice(device);
    return nullptr;
  }
  Log::Info("Sound on '{}'", alcGetString(device, ALC_DEVICE_SPECIFIER));
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  impl->context = context;
  return std::unique_ptr<AudioBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<AudioBackend> OpenAlBackend::OpenLoopback(int sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  const auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  const auto formatSupported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  const auto renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (openLoopback == nullptr || formatSupported == nullptr || renderSamples == nullptr) return nullptr;

  ALCdevice* device = openLoopback(nullptr);
  if (device == nullptr) return nullptr;
  if (formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    Log::Error("OpenAL loopback cannot mix float stereo at {} Hz", sampleRate);
    alcCloseDevice(device);
    return nullptr;
  }
  // Plain stereo: no head-related filtering, so levels are what the mix gives.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr) {
    Log::Error("OpenAL loopback device gave no context");
    alcCloseDevice(device);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  impl->context = context;
  impl->loopback = true;
  impl->sampleRate = sampleRate;
  impl->renderSamples = renderSamples;
  impl->block.resize(size_t{kRenderChunkFrames} * kLoopbackChannels);
  return std::unique_ptr<AudioBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->Bind(); }

OpenAlBackend::~OpenAlBackend() = default;

AudioOutput OpenAlBackend::Output() const { return impl_->loopback ? AudioOutput::Loopback : AudioOutput::Device; }

// The id is the voice's index in the table. A freed slot is taken before the table grows: with
// slots 0 and 2 in use and 1 free, the next id is 1. Slots are never removed, so ids already
// handed out keep their meaning.
OpenAlBackend::VoiceId OpenAlBackend::CreateVoice() {
  impl_->Bind();
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    Log::Error("No OpenAL source left for a sound ({})", alGetString(error));
    return kNoVoice;
  }
  // Not positioned: heard at the listener, at full level, whatever the distance model.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);

  auto& voices = impl_->voices;
  auto free = std::find_if(voices.begin(), voices.end(), [](const Impl::Voice& v) { return !v.inUse; });
  if (free == voices.end()) free = voices.insert(voices.end(), Impl::Voice{});
  *free = Impl::Voice{source, nullptr, true};
  return static_cast<VoiceId>(free - voices.begin());
}

// The source is deleted first; clearing the slot then lets go of the clip, whose buffer is no
// longer attached here.
void OpenAlBackend::DestroyVoice(VoiceId voice) {
  impl_->Bind();
  Impl::Voice& v = impl_->voices[voice];
  alDeleteSources(1, &v.source);
  v = Impl::Voice{};
}

// Restarts the voice from the clip's beginning with the given parameters. Without a clip or a
// usable buffer the voice is left stopped with buffer 0, and IsPlaying reports false.
void OpenAlBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  impl_->Bind();
  Impl::Voice& v = impl_->voices[voice];
  // A buffer can only be swapped on a stopped source.
  alSourceStop(v.source);
  const ALuint buffer = clip != nullptr ? impl_->BufferFor(clip) : 0;
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  // The previous clip is let go only now that its buffer is off the source.
  v.clip = buffer != 0 ? std::move(clip) : nullptr;
  // Set before playback begins, so the first samples already have the right gain, pitch and
  // looping.
  SetParams(voice, params);
  if (buffer != 0) alSourcePlay(v.source);
}

// The buffer and the clip stay attached until the next Play or DestroyVoice.
void OpenAlBackend::Stop(VoiceId voice) {
  impl_->Bind();
  alSourceStop(impl_->voices[voice].source);
}

void OpenAlBackend::SetParams(VoiceId voice, const VoiceParams& params) {
  impl_->Bind();
  const ALuint source = impl_->voices[voice].source;
  alSourcef(source, AL_GAIN, params.volume);
  alSourcef(source, AL_PITCH, params.pitch);
  alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlBackend::IsPlaying(VoiceId voice) const {
  impl_->Bind();
  ALint state = AL_STOPPED;
  alGetSourcei(impl_->voices[voice].source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlBackend::SetMasterGain(float gain) {
  impl_->Bind();
  alListenerf(AL_GAIN, gain);
}

void OpenAlBackend::Advance(float seconds) {
  impl_->Bind();
  impl_->ReleaseUnusedBuffers();
  if (!impl_->loopback) return;  // a device mixes on its own clock
  impl_->framesOwed += double{seconds} * impl_->sampleRate;
  // Only whole frames are mixed and the fraction is carried over: at 48000 Hz, 1/144 s owes 333.33
  // frames, so 333 are mixed and 0.33 waits. Without the carry the mix would fall behind the
  // clock.
  const auto frames = static_cast<int64_t>(impl_->framesOwed);
  if (frames <= 0) return;
  impl_->framesOwed -= static_cast<double>(frames);
  impl_->Render(frames);
}

AudioLevel OpenAlBackend::LastLevel() const { return impl_->lastLevel; }

}  // namespace hb
