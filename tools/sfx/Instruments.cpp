/*
 * Turns a hit or a note into one or more AddTone, AddNoise or AddBell calls that mix into the
 * caller's Signal. Nothing is kept between calls, so notes may overlap freely. The sustained
 * voices derive a hold from `seconds` and then let a release tail run past it, which a wrapping
 * signal carries into its start.
 */
#include "tools/sfx/Instruments.h"

#include <algorithm>
#include <cmath>

// Each sound's layers stay one call to a line, as they read best.
// clang-format off
namespace hb::sfx {

uint32_t SeedFor(uint32_t instrument, uint32_t index) {
  // A multiplicative hash spreads neighbouring indices across the noise space.
  const uint32_t seed = (instrument * 0x9E3779B1u) ^ ((index + 1) * 0x85EBCA77u);
  // Noise::Next can't leave a zero state: shifts and xors keep it zero, giving a constant -1
  // instead of noise.
  return seed != 0 ? seed : 1;
}

void Kick(Signal& s, double at, double gain) {
  AddTone(s, at,
          {.startHz = 120, .endHz = 44, .glide = 0.09, .envelope = {.attack = 0.003, .decay = 0.12, .length = 0.4},
           .gain = gain});
  // The fixed seed gives each kick the same click, scaled by `gain`.
  AddNoise(s, at,
           {.startHz = 1800, .envelope = {.attack = 0.0005, .decay = 0.006, .length = 0.03}, .gain = 0.25 * gain,
            .seed = 7});
}

void Snare(Signal& s, double at, double gain, uint32_t seed) {
  AddTone(s, at, {.startHz = 210, .endHz = 170, .glide = 0.05, .envelope = {.decay = 0.05, .length = 0.2}, .gain = 0.5 * gain});
  AddNoise(s, at,
           {.filter = Filter::Kind::BandPass, .startHz = 2600, .endHz = 1800, .q = 0.8,
            .envelope = {.attack = 0.001, .decay = 0.07, .length = 0.3}, .gain = 1.6 * gain, .seed = seed});
}

void HiHat(Signal& s, double at, double gain, double decay, uint32_t seed) {
  // After five decay times the level is below 1%, so `decay` alone sets how open the hat sounds:
  // 0.014 lasts 0.07 s, 0.08 lasts 0.4 s.
  AddNoise(s, at,
           {.filter = Filter::Kind::HighPass, .startHz = 7000, .q = 0.9,
            .envelope = {.attack = 0.0008, .decay = decay, .length = decay * 5}, .gain = gain, .seed = seed});
}

void Rim(Signal& s, double at, double gain, uint32_t seed) {
  AddTone(s, at, {.startHz = 1650, .envelope = {.attack = 0.0005, .decay = 0.018, .length = 0.08}, .gain = 0.6 * gain});
  AddNoise(s, at,
           {.filter = Filter::Kind::BandPass, .startHz = 3200, .q = 1.5,
            .envelope = {.attack = 0.0005, .decay = 0.01, .length = 0.05}, .gain = gain, .seed = seed});
}

void Shaker(Signal& s, double at, double gain, uint32_t seed) {
  AddNoise(s, at,
           {.filter = Filter::Kind::BandPass, .startHz = 5200, .q = 1.2,
            .envelope = {.attack = 0.012, .decay = 0.03, .length = 0.12}, .gain = gain, .seed = seed});
}

void BassPluck(Signal& s, double at, double note, double seconds, double gain) {
  // For 0.4 s the hold is 0.28, so the release starts at 0.286 s and the note ends at 0.7 s. Notes
  // under 0.12 s get no hold.
  const Envelope envelope{.attack = 0.006, .hold = std::max(0.0, seconds - 0.12), .decay = 0.09, .length = seconds + 0.3};
  AddTone(s, at, {.startHz = NoteHz(note), .wave = Wave::Triangle, .envelope = envelope, .gain = 0.7 * gain});
  AddTone(s, at, {.startHz = NoteHz(note - 12), .envelope = envelope, .gain = 0.5 * gain});
}

void Mallet(Signal& s, double at, double note, double gain) {
  const double hz = NoteHz(note);
  AddTone(s, at, {.startHz = hz, .envelope = {.attack = 0.002, .decay = 0.28, .length = 1.2}, .gain = gain});
  // This layer is nearly gone after 0.1 s, while the fundamental is still at about 70%.
  AddTone(s, at, {.startHz = 4 * hz, .envelope = {.attack = 0.001, .decay = 0.03, .length = 0.2}, .gain = 0.25 * gain});
}

void Pad(Signal& s, double at, std::initializer_list<double> notes, double seconds, double gain) {
  // Attack plus hold equals `seconds` from 0.9 s up, so a chord starts to fade just as the next
  // one swells in. Shorter chords still take the full 0.9 s to rise.
  const Envelope envelope{.attack = 0.9, .hold = std::max(0.0, seconds - 0.9), .decay = 0.6, .length = seconds + 2.5};
  for (double note : notes) {
    // Voices 0.12 semitones apart beat slowly against each other, about 1.5 times a second at 220
    // Hz. `gain` applies to each voice, so three notes add six tones.
    for (double detune : {-0.06, 0.06}) {
      AddTone(s, at,
              {.startHz = NoteHz(note + detune), .wave = Wave::Saw, .brightness = 0.35, .maxHarmonics = 6,
               .envelope = envelope, .gain = gain, .tremoloHz = 0.5, .tremoloDepth = 0.25});
    }
  }
}

void Brass(Signal& s, double at, double note, double seconds, double gain) {
  const Envelope envelope{.attack = 0.03, .hold = std::max(0.0, seconds - 0.06), .decay = 0.08, .length = seconds + 0.35};
  for (double detune : {-0.08, 0.08}) {
    AddTone(s, at,
            {.startHz = NoteHz(note + detune), .wave = Wave::Saw, .brightness = 0.72, .maxHarmonics = 10,
             .envelope = envelope, .gain = gain, .vibratoHz = 5.5, .vibratoSemitones = 0.08});
  }
}

void Chime(Signal& s, double at, double note, double ring, double gain) {
  // The ratio of 3.5 puts side tones at 2.5 and 4.5 times the note, off its harmonic series, which
  // makes it sound metallic.
  AddBell(s, at,
          {.hz = NoteHz(note), .ratio = 3.5, .index = 1.8, .indexDecay = 0.12,
           .envelope = {.attack = 0.001, .decay = ring, .length = ring * 5}, .gain = gain});
}

}  // namespace hb::sfx
// clang-format on
