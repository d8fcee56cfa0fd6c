/*
 * Simulates particles on the CPU. An update ages and moves the live ones, then advances the
 * emission cycle, which turns elapsed time into bursts and a steady stream. Playing and emitting
 * are separate flags, so a one-shot effect counts as playing until its last particle dies. Play
 * rewinds the cycle and sorts the bursts, which the cycle then walks by index.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

float Pick(const FloatRange& range) { return Random::Range(range.min, range.max); }

// A unit direction within `spreadDegrees` of +y, uniform over that cap of the sphere.
Vector3 DirectionInCone(float spreadDegrees) {
  const float cosMax = std::cos(Math::Clamp(spreadDegrees, 0.0f, 180.0f) * Math::kDeg2Rad);
  // Equal steps of the cosine cover equal areas of the sphere, so a uniform pick avoids crowding
  // at the pole; 180 degrees gives the range -1 to 1.
  const float cosTheta = Random::Range(cosMax, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = Random::Range(0.0f, 2 * Math::kPi);
  return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

}  // namespace

void ParticleSystem::OnEnable() {
  link_.Attach(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  link_.Detach(*this);
  playing_ = emitting_ = false;
  Clear();
}

void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emissionDebt_ = 0;
  nextBurst_ = 0;
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float seconds) {
  // Age and move what is out, then emit, so a new particle starts at its origin.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // Filling the gap with the last particle makes removal cheap but loses the order; i stays
      // put so the moved one is processed too.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (emitting_) RunCycle(seconds);
  if (playing_ && !emitting_ && !looping && particles_.empty()) playing_ = false;
}

void ParticleSystem::RunCycle(float seconds) {
  float remaining = seconds;
  // Splits a long step at cycle ends: with 0.1 s left of a looping cycle, 0.25 s spends 0.1 here
  // and 0.15 in the next pass.
  while (emitting_) {
    const float cycleEnd = std::max(duration, 1e-3f);
    const float step = std::min(remaining, cycleEnd - cycleTime_);
    const float stepEnd = cycleTime_ + step;
    const bool cycleDone = stepEnd >= cycleEnd;
    // Bursts timed at or past the end of the cycle still fire in its last step.
    while (nextBurst_ < bursts.size() && (bursts[nextBurst_].time < stepEnd || cycleDone)) {
      Emit(bursts[nextBurst_].count);
      ++nextBurst_;
    }
    emissionDebt_ += emissionRate * step;
    // With no debt, 10 per second over 0.25 s makes 2.5: two are due and 0.5 carries over.
    const int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
    remaining -= step;
    cycleTime_ = stepEnd;
    if (!cycleDone) break;
    if (!looping) {
      emitting_ = false;
      break;
    }
    cycleTime_ = 0;
    nextBurst_ = 0;
    if (remaining <= 0) break;
  }
}

void ParticleSystem::Emit(int count) {
  const Transform& transform = GetTransform();
  const Vector3 origin = transform.Position();
  const Quaternion rotation = transform.Rotation();
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(std::max(maxParticles, 0)); ++i) {
    Particle p;
    Vector3 offset(0);
    // The cube root spreads start points evenly through the ball's volume instead of bunching them
    // at its centre.
    if (radius > 0) offset = DirectionInCone(180) * (radius * std::cbrt(Random::Value()));
    p.position = origin + rotation * offset;
    p.velocity = rotation * DirectionInCone(spreadAngle) * Pick(startSpeed);
    p.color = glm::mix(startColor.a, startColor.b, Random::Value());
    p.size = Pick(startSize);
    // The floor keeps ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-3f);
    particles_.push_back(p);
  }
}

Vector4 ParticleSystem::ColorOf(const Particle& particle) const {
  Vector4 color = particle.color;
  if (fadeOut) color.w *= 1 - Math::Clamp01(particle.age / particle.lifetime);
  return color;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  // With endSize 0.5, a particle halfway through its life has 0.75 of its start size.
  return particle.size * (1 + (endSize - 1) * Math::Clamp01(particle.age / particle.lifetime));
}

}  // namespace hb
