#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <vector>

namespace hb {

// Range a start value is picked from, uniformly, ends included.
struct FloatRange {
  float min = 0;
  float max = 0;
};

// Two colours; each particle starts at a random mix of them.
struct ColorRange {
  Vector4 a{1, 1, 1, 1};
  Vector4 b{1, 1, 1, 1};
};

// Particles emitted at once, `time` seconds into the emission cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
};

// One live particle, in world space.
struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  Vector4 color{1, 1, 1, 1};
  float size = 0.1f;   // metres across
  float age = 0;       // seconds
  float lifetime = 1;  // seconds
};

// Simple CPU particles drawn as soft round billboards in the transparent pass.
// Simulated in Update with game time, using the game's random source, so a
// seeded run repeats exactly. Particles live in world space: moving the
// emitter leaves the emitted ones behind.
class ParticleSystem : public Component {
 public:
  // Emission cycle.
  float duration = 1;                 // seconds of one cycle
  bool looping = false;               // restart the cycle when it ends
  bool playOnAwake = true;            // Play() whenever it becomes enabled
  float emissionRate = 0;             // particles per second during the cycle
  std::vector<ParticleBurst> bursts;  // extra particles at set times of the cycle
  int maxParticles = 256;             // emission pauses while this many are alive

  // Start values.
  FloatRange startLifetime{1, 1};    // seconds
  FloatRange startSpeed{1, 2};       // metres per second
  FloatRange startSize{0.1f, 0.2f};  // metres
  ColorRange startColor;

  // Shape: particles start within `radius` of the entity's origin and head
  // within `spreadAngle` degrees of the entity's up (180: every direction).
  float radius = 0;
  float spreadAngle = 25;

  // Over the lifetime.
  Vector3 gravity{0, 0, 0};  // metres per second squared
  float endSize = 1;         // size factor reached at the end of life
  bool fadeOut = true;       // alpha falls to 0 at the end of life

  // Starts a fresh emission cycle (particles already out keep going).
  void Play();
  // Stops emitting; particles already out live their lifetime out.
  void Stop();
  // Removes every particle.
  void Clear() { particles_.clear(); }
  // True from Play until Stop, or until a non-looping cycle has ended and its
  // last particle has died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }

  const std::vector<Particle>& Particles() const { return particles_; }
  size_t ParticleCount() const { return particles_.size(); }
  // How a particle looks now, after its lifetime changes.
  Vector4 ColorOf(const Particle& particle) const;
  float SizeOf(const Particle& particle) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(int count);
  void Simulate(float seconds);
  void RunCycle(float seconds);

  RenderLink<ParticleSystem> link_;
  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  float emissionDebt_ = 0;  // fraction of a particle owed by emissionRate
  size_t nextBurst_ = 0;    // index into the bursts sorted by time
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace hb
