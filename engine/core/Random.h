#pragma once

#include <cstdint>
#include <random>

namespace hb {

// The game's one random source. Seeded from the command line (--seed) so that a
// headless run can be repeated exactly.
class Random {
 public:
  static void Seed(uint32_t seed);
  // Uniform float in [0, 1], both ends included.
  static float Value();
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);

 private:
  static std::mt19937& Engine();
};

}  // namespace hb
