#include "engine/core/Random.h"

namespace hb {

std::mt19937& Random::Engine() {
  static std::mt19937 engine(12345u);
  return engine;
}

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

float Random::Value() {
  // Own mapping instead of std::uniform_real_distribution so the sequence is the
  // same with every standard library.
  return static_cast<float>(static_cast<double>(Engine()()) / 4294967295.0);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(Engine()()) * span) >> 32));
}

}  // namespace hb
