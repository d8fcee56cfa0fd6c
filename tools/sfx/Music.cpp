#include "tools/sfx/Clips.h"
#include "tools/sfx/Instruments.h"

#include <array>

namespace hb::sfx {
namespace {

// Both tracks are eight bars of 4/4 with one chord per two bars, rendered as
// one wrapping period, so the tails of the last bar ring on into the first.
constexpr int kBars = 8;
constexpr int kEighthsPerBar = 8;
constexpr int kEighths = kBars * kEighthsPerBar;
constexpr int kEighthsPerChord = 2 * kEighthsPerBar;

struct Chord {
  double root;                // bass note
  std::array<double, 3> pad;  // voiced around middle C for smooth changes
};

struct MelodyNote {
  int eighth;  // from the start of the loop
  double note;
};

// The gameplay loop: 100 beats a minute in A minor (Am F Dm E), a sneaking
// staccato bass, a quiet pad, ticking hats and a sparse mallet line with echoes.
std::vector<int16_t> GameplayMusic() {
  constexpr double kEighth = 0.3;
  Signal s(kEighths * kEighth, Signal::Ends::Wrap);
  constexpr std::array<Chord, 4> kChords{
      {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}}}};

  struct BassStep {
    int eighth;
    double interval, eighths;
  };
  constexpr std::array<BassStep, 5> kBassBar{{{0, 0, 1.5}, {3, 0, 0.5}, {4, 7, 1}, {6, 12, 0.5}, {7, 7, 0.5}}};

  for (int c = 0; c < 4; ++c) {
    const Chord& chord = kChords[c];
    const int first = c * kEighthsPerChord;
    Pad(s, first * kEighth, {chord.pad[0], chord.pad[1], chord.pad[2]}, kEighthsPerChord * kEighth, 0.05);
    for (int bar = 0; bar < 2; ++bar) {
      for (const BassStep& step : kBassBar) {
        const double at = (first + bar * kEighthsPerBar + step.eighth) * kEighth;
        BassPluck(s, at, chord.root + step.interval, 0.8 * step.eighths * kEighth, 0.55);
      }
    }
  }

  for (int e = 0; e < kEighths; ++e) {
    const double at = e * kEighth;
    const int inBar = e % kEighthsPerBar;
    if (inBar == 0 || inBar == 5) Kick(s, at, inBar == 0 ? 0.55 : 0.35);
    if (inBar == 2 || inBar == 6) Rim(s, at, 0.18, SeedFor(11, e));
    const bool openHat = inBar == 7 && (e / kEighthsPerBar) % 4 == 3;
    HiHat(s, at, e % 2 == 1 ? 0.11 : 0.06, openHat ? 0.08 : 0.014, SeedFor(12, e));
  }

  constexpr std::array<MelodyNote, 25> kMelody{{{0, 69},  {2, 72},  {3, 76},  {6, 74},  {8, 72},  {12, 69}, {16, 72},
                                                {18, 77}, {19, 76}, {22, 72}, {24, 69}, {28, 72}, {32, 74}, {34, 77},
                                                {35, 81}, {38, 79}, {40, 77}, {44, 74}, {48, 76}, {50, 80}, {51, 83},
                                                {54, 80}, {56, 76}, {59, 74}, {60, 71}}};
  constexpr double kEchoDelay = 1.5 * kEighth;
  for (const MelodyNote& m : kMelody) {
    double gain = 0.3;
    for (int echo = 0; echo < 3; ++echo, gain *= 0.4) Mallet(s, m.eighth * kEighth + echo * kEchoDelay, m.note, gain);
  }
  s.StartEarlier(kEighth / 2);
  return Finish(s, 0.6);
}

// The menu loop: 120 beats a minute in C major (C Am F G), rolling mallet
// arpeggios, a walking bass, a soft back beat and a shaker.
std::vector<int16_t> MenuMusic() {
  constexpr double kEighth = 0.25;
  Signal s(kEighths * kEighth, Signal::Ends::Wrap);
  constexpr std::array<Chord, 4> kChords{
      {{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}};
  // Chord tones 0..2 and the root an octave up (3), in rolling order.
  constexpr std::array<int, kEighthsPerBar> kArpeggio{0, 1, 2, 3, 2, 1, 0, 1};
  constexpr std::array<double, 4> kWalk{0, 7, 12, 7};  // bass steps, one a beat

  for (int c = 0; c < 4; ++c) {
    const Chord& chord = kChords[c];
    const int first = c * kEighthsPerChord;
    Pad(s, first * kEighth, {chord.pad[0], chord.pad[1], chord.pad[2]}, kEighthsPerChord * kEighth, 0.04);
    for (int e = 0; e < kEighthsPerChord; ++e) {
      const int tone = kArpeggio[e % kEighthsPerBar];
      const double note = tone == 3 ? chord.pad[0] + 12 : chord.pad[tone] + 12;
      Mallet(s, (first + e) * kEighth, note, e % 2 == 0 ? 0.3 : 0.2);
      if (e % 2 == 0) BassPluck(s, (first + e) * kEighth, chord.root + kWalk[(e / 2) % 4], 0.4, 0.5);
    }
  }

  for (int e = 0; e < kEighths; ++e) {
    const double at = e * kEighth;
    const int inBar = e % kEighthsPerBar;
    if (inBar == 0 || inBar == 4) Kick(s, at, 0.5);
    if (inBar == 2 || inBar == 6) Snare(s, at, 0.16, SeedFor(21, e));
    Shaker(s, at, 0.07, SeedFor(22, e));
    Shaker(s, at + kEighth / 2, 0.04, SeedFor(23, e));
  }

  constexpr std::array<MelodyNote, 12> kBells{{{0, 84},
                                               {6, 83},
                                               {12, 79},
                                               {16, 81},
                                               {22, 79},
                                               {28, 76},
                                               {32, 77},
                                               {38, 76},
                                               {44, 72},
                                               {48, 74},
                                               {54, 79},
                                               {60, 83}}};
  for (const MelodyNote& b : kBells) Chime(s, b.eighth * kEighth, b.note, 0.3, 0.12);
  s.StartEarlier(kEighth / 2);
  return Finish(s, 0.6);
}

}  // namespace

std::vector<ClipRecipe> MusicRecipes() {
  return {
      {"music_gameplay.wav", GameplayMusic},
      {"music_menu.wav", MenuMusic},
  };
}

}  // namespace hb::sfx
