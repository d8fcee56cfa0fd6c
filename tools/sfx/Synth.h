#pragma once

#include <cstdint>
#include <vector>

// The few building blocks every clip is made of: a mono signal that either
// cuts or wraps at its end, envelopes, oscillators and filtered noise. All of
// it is plain double arithmetic with a seeded noise source, so the same build
// writes the same bytes every run.
namespace hb::sfx {

constexpr int kSampleRate = 22050;  // Hz; every clip is mono at this rate

// Whole samples in `seconds`, rounded.
int64_t SamplesIn(double seconds);
// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend it.
double NoteHz(double midiNote);

// One channel of samples on the -1..1 scale being mixed.
class Signal {
 public:
  // Cut: one-shot; whatever runs past the end is dropped.
  // Wrap: one period of a loop; whatever runs past the end continues at the
  // start, so the loop's end joins its start with no seam.
  enum class Ends { Cut, Wrap };

  Signal(double seconds, Ends ends);

  int64_t Length() const { return static_cast<int64_t>(samples_.size()); }
  bool Wraps() const { return ends_ == Ends::Wrap; }
  void Add(int64_t index, double value);
  // Wrap only: the period is taken to begin `seconds` earlier, so a loop can
  // start just before its downbeat and its seam fall between notes rather
  // than on the loudest attack.
  void StartEarlier(double seconds);
  const std::vector<double>& Samples() const { return samples_; }
  std::vector<double>& Samples() { return samples_; }

 private:
  std::vector<double> samples_;
  Ends ends_;
};

// Level over a sound's life: a linear rise over `attack`, full level for
// `hold`, then an exponential fall with time constant `decay`. The sound lasts
// `length` seconds (at least attack + hold) and its last few milliseconds fade
// linearly to silence so it never ends on a step.
struct Envelope {
  double attack = 0.002;  // s
  double hold = 0;        // s
  double decay = 0.1;     // s, time for the fall to reach 1/e
  double length = 0.5;    // s

  double At(double t) const;
};

// Deterministic white noise on -1..1 (xorshift32); `seed` must not be 0.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next();

 private:
  uint32_t state_;
};

// Topology-preserving state-variable filter (stable while its cutoff moves).
class Filter {
 public:
  enum class Kind { LowPass, BandPass, HighPass };
  Filter(Kind kind, double q) : kind_(kind), q_(q) {}
  double Process(double input, double cutoffHz);

 private:
  Kind kind_;
  double q_;
  double state1_ = 0;
  double state2_ = 0;
  double cutoffHz_ = -1;  // the cutoff g_ was computed for
  double g_ = 0;
};

// Shapes a tone can take. Saw and Square are summed from their harmonics up
// to the Nyquist limit (no aliasing); `brightness` scales harmonic n by
// brightness^(n-1) on top of the usual 1/n, so lower values sound mellower.
enum class Wave { Sine, Triangle, Square, Saw };

// A pitched voice. The pitch glides exponentially from startHz to endHz over
// `glide` seconds (0: no glide). Vibrato and tremolo are sine wobbles of the
// pitch (in semitones) and of the level (0..1 depth).
struct Tone {
  double startHz = 440;
  double endHz = 0;  // 0: same as startHz
  double glide = 0;  // s
  Wave wave = Wave::Sine;
  double brightness = 1;
  int maxHarmonics = 16;
  Envelope envelope;
  double gain = 1;
  double vibratoHz = 0;
  double vibratoSemitones = 0;
  double tremoloHz = 0;
  double tremoloDepth = 0;
};
void AddTone(Signal& signal, double at, const Tone& tone);

// Frequency-modulated bell: a sine carrier modulated at `ratio` times its
// frequency, the modulation index falling from `index` with time constant
// `indexDecay`, which gives the bright strike and the mellow ring.
struct Bell {
  double hz = 880;
  double ratio = 3.5;
  double index = 2.5;
  double indexDecay = 0.15;  // s
  Envelope envelope;
  double gain = 1;
};
void AddBell(Signal& signal, double at, const Bell& bell);

// Filtered noise whose cutoff glides exponentially from startHz to endHz over
// the whole envelope length.
struct NoiseBurst {
  Filter::Kind filter = Filter::Kind::LowPass;
  double startHz = 2000;
  double endHz = 0;  // 0: same as startHz
  double q = 0.7;
  Envelope envelope;
  double gain = 1;
  uint32_t seed = 1;
};
void AddNoise(Signal& signal, double at, const NoiseBurst& burst);

// Finishing: removes any DC (the mean of a loop; a 20 Hz high-pass on a
// one-shot, whose silent tail must stay at zero), scales the largest sample to
// `peak` and converts to 16-bit samples.
std::vector<int16_t> Finish(Signal& signal, double peak);

}  // namespace hb::sfx
