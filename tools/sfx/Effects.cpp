#include "tools/sfx/Clips.h"
#include "tools/sfx/Instruments.h"

#include <array>

// Each sound's layers stay one call to a line, as they read best.
// clang-format off
namespace hb::sfx {
namespace {

using Kind = Filter::Kind;
constexpr auto kCut = Signal::Ends::Cut;
constexpr auto kWrap = Signal::Ends::Wrap;

// A soft wooden pop: a falling sine with a faint overtone and a tiny click.
std::vector<int16_t> ButtonTap() {
  Signal s(0.09, kCut);
  AddTone(s, 0, {.startHz = 1000, .endHz = 700, .glide = 0.03, .envelope = {.attack = 0.001, .decay = 0.022, .length = 0.085}});
  AddTone(s, 0,
          {.startHz = 2000, .endHz = 1400, .glide = 0.03, .envelope = {.attack = 0.001, .decay = 0.01, .length = 0.05},
           .gain = 0.3});
  AddNoise(s, 0, {.startHz = 4000, .envelope = {.attack = 0.0005, .decay = 0.003, .length = 0.015}, .gain = 0.4, .seed = 11});
  return Finish(s, 0.5);
}

// Sword: a band of noise sweeping up (the swing) and a faint metallic ring.
std::vector<int16_t> SwordSlash() {
  Signal s(0.36, kCut);
  AddNoise(s, 0,
           {.filter = Kind::BandPass, .startHz = 700, .endHz = 4200, .q = 1.2,
            .envelope = {.attack = 0.07, .decay = 0.06, .length = 0.3}, .seed = 21});
  constexpr std::array<double, 3> kRing{3150, 4730, 6200};
  for (size_t i = 0; i < kRing.size(); ++i)
    AddTone(s, 0.06, {.startHz = kRing[i], .envelope = {.attack = 0.002, .decay = 0.09, .length = 0.29}, .gain = 0.05 / (i + 1)});
  return Finish(s, 0.75);
}

// The second slash variant (sword and throw alike): a broader, lower whoosh
// with a little body under it.
std::vector<int16_t> Whoosh() {
  Signal s(0.4, kCut);
  AddNoise(s, 0,
           {.filter = Kind::BandPass, .startHz = 350, .endHz = 2000, .q = 0.9,
            .envelope = {.attack = 0.11, .decay = 0.08, .length = 0.39}, .seed = 22});
  AddNoise(s, 0.02,
           {.startHz = 500, .endHz = 250, .envelope = {.attack = 0.09, .decay = 0.07, .length = 0.3}, .gain = 0.6, .seed = 23});
  return Finish(s, 0.7);
}

// A body hit: a falling low thump, a dull impact and a short smack on top.
// `pitch` scales every frequency, so the variants differ in weight.
std::vector<int16_t> Thud(double pitch, uint32_t seed) {
  Signal s(0.42, kCut);
  AddTone(s, 0,
          {.startHz = 140 * pitch, .endHz = 48 * pitch, .glide = 0.1,
           .envelope = {.attack = 0.001, .decay = 0.11, .length = 0.4}});
  AddNoise(s, 0,
           {.startHz = 1200 * pitch, .endHz = 300 * pitch, .envelope = {.attack = 0.001, .decay = 0.04, .length = 0.2},
            .gain = 0.9, .seed = seed});
  AddNoise(s, 0,
           {.filter = Kind::BandPass, .startHz = 2500 * pitch, .q = 2,
            .envelope = {.attack = 0.0005, .decay = 0.015, .length = 0.06}, .gain = 1.2, .seed = seed + 1});
  return Finish(s, 0.85);
}

// "!": two quick rising notes with a bell an octave up.
std::vector<int16_t> AlertSting() {
  Signal s(0.55, kCut);
  AddNoise(s, 0,
           {.filter = Kind::BandPass, .startHz = 1500, .endHz = 6000, .q = 1.5,
            .envelope = {.attack = 0.05, .decay = 0.02, .length = 0.1}, .gain = 0.3, .seed = 31});
  const std::array<double, 2> notes{76, 83};  // E5, B5
  for (size_t i = 0; i < notes.size(); ++i) {
    const double at = 0.02 + 0.09 * i;
    AddTone(s, at,
            {.startHz = NoteHz(notes[i]), .wave = Wave::Square, .brightness = 0.6, .maxHarmonics = 7,
             .envelope = {.attack = 0.004, .decay = 0.16, .length = 0.42}, .gain = 0.8});
    Chime(s, at, notes[i] + 12, 0.1, 0.35);
  }
  return Finish(s, 0.8);
}

// Alarm: two rising "whoop"s.
std::vector<int16_t> Alarm() {
  Signal s(0.66, kCut);
  for (int i = 0; i < 2; ++i) {
    AddTone(s, 0.32 * i,
            {.startHz = 600, .endHz = 1150, .glide = 0.25, .wave = Wave::Saw, .brightness = 0.55, .maxHarmonics = 6,
             .envelope = {.attack = 0.01, .hold = 0.16, .decay = 0.05, .length = 0.32}});
  }
  return Finish(s, 0.45);  // held notes: a lower peak matches the loudness of the short cues
}

// Stage cleared: a quick C major arpeggio over a soft chord, the top note ringing.
std::vector<int16_t> StageVictory() {
  Signal s(1.4, kCut);
  const std::array<double, 4> arpeggio{72, 76, 79, 84};  // C5 E5 G5 C6
  for (size_t i = 0; i < arpeggio.size(); ++i) {
    const bool last = i + 1 == arpeggio.size();
    const double at = 0.085 * i;
    Mallet(s, at, arpeggio[i], 1);
    Chime(s, at, arpeggio[i], last ? 0.35 : 0.15, last ? 0.5 : 0.25);
  }
  for (double note : {60.0, 64.0, 67.0})
    AddTone(s, 0.25, {.startHz = NoteHz(note), .wave = Wave::Triangle, .envelope = {.attack = 0.03, .decay = 0.35, .length = 1.1}, .gain = 0.25});
  Chime(s, 0.26, 96, 0.2, 0.12);  // sparkle, two octaves up
  return Finish(s, 0.8);
}

// Mission won: a two-bar brass fanfare at 120 beats a minute, C - F G, that
// lands back on C as it loops.
std::vector<int16_t> LevelVictoryLoop() {
  constexpr double kBeat = 0.5;
  Signal s(8 * kBeat, kWrap);
  struct Note {
    double beat, note, beats;
  };
  constexpr std::array<Note, 13> kMelody{{{0, 72, 0.75},
                                          {0.75, 72, 0.25},
                                          {1, 72, 0.5},
                                          {1.5, 76, 0.5},
                                          {2, 79, 1},
                                          {3, 76, 0.5},
                                          {3.5, 79, 0.5},
                                          {4, 81, 0.75},
                                          {4.75, 79, 0.25},
                                          {5, 77, 0.5},
                                          {5.5, 81, 0.5},
                                          {6, 79, 1.25},
                                          {7.5, 83, 0.5}}};
  for (const Note& n : kMelody) Brass(s, n.beat * kBeat, n.note, n.beats * kBeat * 0.9, 0.5);

  struct Chord {
    double beat, bass;
    std::array<double, 3> notes;
    double beats;
  };
  constexpr std::array<Chord, 3> kChords{{{0, 48, {60, 64, 67}, 4}, {4, 41, {65, 69, 72}, 2}, {6, 43, {67, 71, 74}, 2}}};
  for (const Chord& c : kChords) {
    Pad(s, c.beat * kBeat, {c.notes[0], c.notes[1], c.notes[2]}, c.beats * kBeat, 0.12);
    for (int b = 0; b < c.beats; ++b) BassPluck(s, (c.beat + b) * kBeat, c.bass + (b % 2 == 1 ? 7 : 0), 0.4, 0.7);
  }
  for (int beat = 0; beat < 8; ++beat) {
    Kick(s, beat * kBeat, beat % 2 == 0 ? 0.8 : 0.5);
    HiHat(s, (beat + 0.5) * kBeat, 0.2, 0.02, SeedFor(1, beat));
    if (beat == 1 || beat == 3 || beat == 5) Snare(s, beat * kBeat, 0.35, SeedFor(2, beat));
  }
  for (int i = 0; i < 4; ++i) Snare(s, (7 + 0.25 * i) * kBeat, 0.15 + 0.07 * i, SeedFor(3, i));  // roll into the loop
  return Finish(s, 0.75);
}

// The girl is safe: bells climbing a G major chord over a warm pad.
std::vector<int16_t> GirlEscaped() {
  Signal s(1.7, kCut);
  const std::array<double, 4> bells{79, 83, 86, 91};  // G5 B5 D6 G6
  for (size_t i = 0; i < bells.size(); ++i) Chime(s, 0.12 * i, bells[i], 0.18 + 0.05 * i, 0.5);
  for (double note : {67.0, 71.0, 74.0})
    AddTone(s, 0, {.startHz = NoteHz(note), .wave = Wave::Triangle, .envelope = {.attack = 0.06, .hold = 0.3, .decay = 0.4, .length = 1.65}, .gain = 0.18});
  return Finish(s, 0.75);
}

// The ride off: a motor revving up with its putter, the wake hissing behind.
std::vector<int16_t> HeroRide() {
  Signal s(2.6, kCut);
  const Envelope motor{.attack = 0.15, .hold = 1.7, .decay = 0.3, .length = 2.6};
  AddTone(s, 0,
          {.startHz = 48, .endHz = 80, .glide = 1.2, .wave = Wave::Saw, .brightness = 0.8, .maxHarmonics = 24,
           .envelope = motor, .gain = 0.8, .tremoloHz = 22, .tremoloDepth = 0.45});
  AddTone(s, 0, {.startHz = 96, .endHz = 160, .glide = 1.2, .envelope = motor, .gain = 0.25});
  AddNoise(s, 0.1,
           {.startHz = 500, .endHz = 1100, .envelope = {.attack = 0.4, .hold = 1.2, .decay = 0.4, .length = 2.5}, .gain = 0.6, .seed = 41});
  AddNoise(s, 0.3,
           {.filter = Kind::BandPass, .startHz = 2500, .q = 0.8, .envelope = {.attack = 0.5, .hold = 0.8, .decay = 0.4, .length = 2.3},
            .gain = 0.2, .seed = 42});
  return Finish(s, 0.7);
}

// Leaves brushing past: many small crackles over a soft hiss. One period of a loop.
std::vector<int16_t> BushRustleLoop() {
  constexpr double kSeconds = 1.2;
  Signal s(kSeconds, kWrap);
  Noise pick(51);  // places the crackles; the same every run
  auto between = [&pick](double low, double high) { return low + (high - low) * 0.5 * (pick.Next() + 1); };
  for (uint32_t i = 0; i < 40; ++i) {
    const double decay = between(0.015, 0.05);
    AddNoise(s, between(0, kSeconds),
             {.filter = Kind::BandPass, .startHz = between(1800, 4500), .q = 0.8,
              .envelope = {.attack = between(0.004, 0.02), .decay = decay, .length = decay * 4}, .gain = between(0.3, 1),
              .seed = SeedFor(5, i)});
  }
  for (uint32_t i = 0; i < 4; ++i) {
    AddNoise(s, kSeconds * i / 4,
             {.filter = Kind::BandPass, .startHz = 2500, .q = 0.5, .envelope = {.attack = 0.25, .hold = 0.1, .decay = 0.15, .length = 0.8},
              .gain = 0.25, .seed = SeedFor(6, i)});
  }
  return Finish(s, 0.4);
}

// One gunshot: a sharp crack, a falling burst and a low thump, scaled in time
// by `length` (1 = a full pistol shot, less for the quicker machine-gun rounds).
void Shot(Signal& s, double at, double length, double gain, uint32_t seed) {
  AddNoise(s, at,
           {.filter = Kind::BandPass, .startHz = 3000, .q = 0.7, .envelope = {.attack = 0.0005, .decay = 0.012 * length, .length = 0.06},
            .gain = gain, .seed = seed});
  AddNoise(s, at,
           {.startHz = 2500, .endHz = 400, .envelope = {.attack = 0.001, .decay = 0.06 * length, .length = 0.4 * length},
            .gain = 0.9 * gain, .seed = seed + 1});
  AddTone(s, at,
          {.startHz = 160, .endHz = 55, .glide = 0.06, .envelope = {.attack = 0.001, .decay = 0.07 * length, .length = 0.3 * length},
           .gain = 0.7 * gain});
}

std::vector<int16_t> Pistol() {
  Signal s(0.45, kCut);
  Shot(s, 0, 1, 1, 61);
  AddNoise(s, 0.005, {.startHz = 700, .envelope = {.attack = 0.01, .decay = 0.15, .length = 0.44}, .gain = 0.2, .seed = 63});
  return Finish(s, 0.8);
}

// Twelve rounds a second; one period holds six.
std::vector<int16_t> MachineGunLoop() {
  constexpr int kRounds = 6;
  constexpr double kInterval = 1.0 / 12;
  Signal s(kRounds * kInterval, kWrap);
  for (int i = 0; i < kRounds; ++i) Shot(s, i * kInterval, 0.55, i % 2 == 0 ? 1 : 0.85, SeedFor(7, i));
  return Finish(s, 0.7);
}

}  // namespace

std::vector<ClipRecipe> EffectRecipes() {
  return {
      {"button_tap.wav", ButtonTap},
      {"slash_1.wav", SwordSlash},
      {"slash_2.wav", Whoosh},
      {"guard_killed_1.wav", [] { return Thud(1.0, 71); }},
      {"guard_killed_2.wav", [] { return Thud(0.85, 73); }},
      {"guard_killed_3.wav", [] { return Thud(1.15, 75); }},
      {"detected_1.wav", AlertSting},
      {"detected_2.wav", Alarm},
      {"stage_victory.wav", StageVictory},
      {"level_victory.wav", LevelVictoryLoop},
      {"girl_escaped.wav", GirlEscaped},
      {"hero_ride.wav", HeroRide},
      {"bush_rustle.wav", BushRustleLoop},
      {"pistol.wav", Pistol},
      {"machine_gun.wav", MachineGunLoop},
  };
}

}  // namespace hb::sfx
// clang-format on
