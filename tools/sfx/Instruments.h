#pragma once

#include "tools/sfx/Synth.h"

#include <cstdint>
#include <initializer_list>

// Playable instruments built from the Synth blocks, shared by the jingles and
// the music. Times are in seconds from the start of the signal, pitches MIDI
// note numbers, gains linear (the clip is normalised at the end anyway).
namespace hb::sfx {

// A seed for the noise of hit number `index` of an instrument (never 0).
uint32_t SeedFor(uint32_t instrument, uint32_t index);

// Drums.
void Kick(Signal& s, double at, double gain);
void Snare(Signal& s, double at, double gain, uint32_t seed);
void HiHat(Signal& s, double at, double gain, double decay, uint32_t seed);
void Rim(Signal& s, double at, double gain, uint32_t seed);
void Shaker(Signal& s, double at, double gain, uint32_t seed);

// Pitched.
// Round plucked bass: a triangle with a sine an octave below for weight.
void BassPluck(Signal& s, double at, double note, double seconds, double gain);
// Marimba-like mallet: a fundamental with its fourth harmonic, short decay.
void Mallet(Signal& s, double at, double note, double gain);
// Soft sustained chord: two slightly detuned triangles per note, slow attack.
void Pad(Signal& s, double at, std::initializer_list<double> notes, double seconds, double gain);
// Brass-like lead: a mellow saw with vibrato, two voices a few cents apart.
void Brass(Signal& s, double at, double note, double seconds, double gain);
// A struck bell.
void Chime(Signal& s, double at, double note, double ring, double gain);

}  // namespace hb::sfx
