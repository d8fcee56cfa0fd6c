#pragma once

// What every decoded clip must hold, whatever bytes it came from: anything
// else a decoder returns is a fault the fuzzer stops on.
#include "engine/audio/AudioDecoders.h"

#include <cstdlib>

namespace hb::fuzz {

inline void CheckClip(const audio::Pcm& pcm) {
  const bool layout = (pcm.channels == 1 || pcm.channels == 2) && !pcm.samples.empty() &&
                      pcm.samples.size() % static_cast<size_t>(pcm.channels) == 0;
  const bool rate = pcm.sampleRate >= audio::kMinSampleRate && pcm.sampleRate <= audio::kMaxSampleRate;
  if (!layout || !rate) std::abort();
  const size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
  if (static_cast<int64_t>(frames) > audio::MaxClipFrames(pcm.channels, pcm.sampleRate)) std::abort();
}

}  // namespace hb::fuzz
