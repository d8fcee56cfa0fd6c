/*
 * Renders tones, frequency-modulated bells and filtered noise into a buffer of doubles, then
 * converts it to 16-bit samples. AddTone, AddBell and AddNoise turn times into sample indices,
 * shape each sample with Envelope::At and mix it in through Signal::Add, which wraps or drops what
 * falls outside the buffer. StartEarlier moves just what is already mixed, so it belongs after the
 * layers. Finish comes last, because it changes the samples in place and scales them by the
 * loudest one.
 */
#include "tools/sfx/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hb::sfx {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNyquistHz = kSampleRate / 2.0;
constexpr double kEndFadeSeconds = 0.004;

// Exponential glide from `from` to `to` over `duration` seconds, then `to`.
double Glide(double from, double to, double duration, double t) {
  // The ratio below needs non-zero frequencies of the same sign. Halfway through a glide from 1000
  // to 700 Hz it gives about 837 Hz, the geometric mean.
  if (duration <= 0 || t >= duration || from == to) return to;
  return from * std::pow(to / from, t / duration);
}

// One sample of `wave` at `phase` (cycles) for a fundamental of `hz`.
double WaveSample(const Tone& tone, double phase, double hz) {
  const double angle = kTwoPi * phase;
  switch (tone.wave) {
    case Wave::Sine: return std::sin(angle);
    case Wave::Triangle: {
      // This wave starts at -1, not 0, so it needs an envelope attack to begin without a step.
      const double p = phase - std::floor(phase);
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    case Wave::Square:
    case Wave::Saw: {
      const bool oddOnly = tone.wave == Wave::Square;
      // sin(n a) by the recurrence sin(n a) = 2 cos(a) sin((n-1) a) - sin((n-2) a):
      // two library calls a sample instead of one per harmonic.
      const double twoCos = 2 * std::cos(angle);
      // The recurrence starts from sin(0) = 0 and sin(a).
      double previous = 0;
      double current = std::sin(angle);
      double sum = 0;
      double weight = 1;
      // Harmonics at or above half the sample rate would fold back as unrelated pitches. The
      // weight also shrinks on skipped even harmonics: at brightness 0.6 a square's third harmonic
      // gets 0.36 / 3 = 0.12.
      for (int n = 1; n <= tone.maxHarmonics && n * hz < kNyquistHz; ++n, weight *= tone.brightness) {
        if (!oddOnly || n % 2 == 1) sum += weight * current / n;
        // Even harmonics must be computed for a square too, as the next odd one builds on them.
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
      }
      return sum;
    }
  }
  return 0;
}

}  // namespace

// Rounding keeps a product just below a whole number from landing one sample early.
int64_t SamplesIn(double seconds) { return std::llround(seconds * kSampleRate); }

// Note 69 is 440 Hz and 12 semitones double it. Fractional notes work, which the detuned voices
// rely on.
double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12); }

Signal::Signal(double seconds, Ends ends) : samples_(static_cast<size_t>(SamplesIn(seconds)), 0.0), ends_(ends) {}

void Signal::Add(int64_t index, double value) {
  const int64_t length = Length();
  if (ends_ == Ends::Wrap) {
    // The remainder keeps the sign of `index`: with a length of 10, -3 stays -3 and becomes 7
    // below. The length must not be zero.
    index %= length;
    if (index < 0) index += length;
  } else if (index < 0 || index >= length) {
    return;
  }
  samples_[static_cast<size_t>(index)] += value;
}

void Signal::StartEarlier(double seconds) {
  if (ends_ != Ends::Wrap) return;
  const int64_t shift = SamplesIn(seconds) % Length();
  // Reverse iterators rotate to the right: a b c d shifted by one becomes d a b c, so the loop
  // opens with its former end. `seconds` must not be negative.
  std::rotate(samples_.rbegin(), samples_.rbegin() + shift, samples_.rend());
}

double Envelope::At(double t) const {
  // A `length` shorter than attack plus hold is extended, and the Add functions size their loops
  // by the same rule.
  const double end = std::max(length, attack + hold);
  if (t < 0 || t >= end) return 0;
  double level = 1;
  // With a zero attack this branch is never taken, which avoids dividing by zero.
  if (t < attack) {
    level = t / attack;
  } else if (t > attack + hold) {
    level = std::exp(-(t - attack - hold) / decay);
  }
  const double left = end - t;
  // The exponential never reaches zero, so the last 4 ms ramp down to avoid a click: 1 ms before
  // the end the level is quartered.
  if (left < kEndFadeSeconds) level *= left / kEndFadeSeconds;
  return level;
}

double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Half the largest 32-bit value maps the state to the range -1 to 1.
  return state_ / 2147483647.5 - 1;
}

double Filter::Process(double input, double cutoffHz) {
  if (cutoffHz != cutoffHz_) {
    cutoffHz_ = cutoffHz;
    // The tangent grows without bound towards half the sample rate, hence the cap. It is
    // recomputed just when the cutoff changes.
    g_ = std::tan(std::numbers::pi * std::min(cutoffHz, 0.45 * kSampleRate) / kSampleRate);
  }
  const double g = g_;
  const double k = 1 / q_;
  const double a1 = 1 / (1 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = input - state2_;
  const double band = a1 * state1_ + a2 * v3;
  const double low = state2_ + a2 * state1_ + a3 * v3;
  // Both states feed `band` and `low` above, so they are updated after those are computed.
  state1_ = 2 * band - state1_;
  state2_ = 2 * low - state2_;
  switch (kind_) {
    case Kind::LowPass: return low;
    // The band output peaks at a gain of q, so a higher q is louder at the centre as well as
    // narrower.
    case Kind::BandPass: return band;
    case Kind::HighPass: return input - k * band - low;
  }
  return 0;
}

void AddTone(Signal& signal, double at, const Tone& tone) {
  const double endHz = tone.endHz > 0 ? tone.endHz : tone.startHz;
  const int64_t start = SamplesIn(at);
  const int64_t count = SamplesIn(std::max(tone.envelope.length, tone.envelope.attack + tone.envelope.hold));
  double phase = 0;  // cycles, accumulated so glides and vibrato stay continuous
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double hz = Glide(tone.startHz, endHz, tone.glide, t);
    if (tone.vibratoSemitones != 0)
      hz *= std::pow(2.0, tone.vibratoSemitones * std::sin(kTwoPi * tone.vibratoHz * t) / 12);
    double level = tone.gain * tone.envelope.At(t);
    // The factor swings between 1 and 1 - depth, starting at 1: a depth of 0.45 dips to 0.55.
    if (tone.tremoloDepth != 0) level *= 1 - tone.tremoloDepth * 0.5 * (1 - std::cos(kTwoPi * tone.tremoloHz * t));
    signal.Add(start + i, level * WaveSample(tone, phase, hz));
    phase += hz / kSampleRate;
  }
}

void AddBell(Signal& signal, double at, const Bell& bell) {
  const int64_t start = SamplesIn(at);
  const int64_t count = SamplesIn(std::max(bell.envelope.length, bell.envelope.attack + bell.envelope.hold));
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The fading index makes the strike bright and the tail close to a pure sine: 1.8 drops to
    // about 0.66 after one `indexDecay`.
    const double index = bell.index * std::exp(-t / bell.indexDecay);
    const double modulator = index * std::sin(kTwoPi * bell.hz * bell.ratio * t);
    signal.Add(start + i, bell.gain * bell.envelope.At(t) * std::sin(kTwoPi * bell.hz * t + modulator));
  }
}

void AddNoise(Signal& signal, double at, const NoiseBurst& burst) {
  const double endHz = burst.endHz > 0 ? burst.endHz : burst.startHz;
  const double length = std::max(burst.envelope.length, burst.envelope.attack + burst.envelope.hold);
  const int64_t start = SamplesIn(at);
  const int64_t count = SamplesIn(length);
  // Each burst has its own generator and filter, so its sound doesn't depend on what was added
  // before.
  Noise noise(burst.seed);
  Filter filter(burst.filter, burst.q);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The cutoff glides over the whole burst, not over a separate glide time.
    const double filtered = filter.Process(noise.Next(), Glide(burst.startHz, endHz, length, t));
    signal.Add(start + i, burst.gain * burst.envelope.At(t) * filtered);
  }
}

std::vector<int16_t> Finish(Signal& signal, double peak) {
  std::vector<double>& samples = signal.Samples();
  if (signal.Wraps()) {
    // A constant keeps the loop periodic; a filter's start-up would not.
    double mean = 0;
    for (double s : samples) mean += s;
    mean /= static_cast<double>(samples.size());
    for (double& s : samples) s -= mean;
  } else {
    // One-shot clips get a gentle high-pass near 20 Hz, which removes any constant offset.
    const double pole = std::exp(-kTwoPi * 20.0 / kSampleRate);
    double previousIn = 0, previousOut = 0;
    for (double& s : samples) {
      const double out = s - previousIn + pole * previousOut;
      previousIn = s;
      previousOut = out;
      s = out;
    }
    // The filter can leave a non-zero tail, so the fade follows it and brings the last sample to
    // exactly zero. The minimum covers clips shorter than the fade.
    const int64_t fade = std::min<int64_t>(SamplesIn(kEndFadeSeconds), signal.Length());
    for (int64_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<double>(i) / fade;
  }
  double largest = 0;
  for (double s : samples) largest = std::max(largest, std::abs(s));
  // A silent clip stays silent instead of dividing by zero. Otherwise a peak of 0.75 puts the
  // loudest sample at 24575.
  const double scale = largest > 0 ? peak / largest : 0;
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::clamp<long>(std::lround(samples[i] * scale * 32767), -32767, 32767));
  return pcm;
}

}  // namespace hb::sfx
