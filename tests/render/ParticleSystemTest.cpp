/*
 * Drives a ParticleSystem through engine frames with a NullRenderer in place, so emission, ageing
 * and looks are judged by counts and particle fields instead of pixels. A test takes a system from
 * MakeSystem, sets its fields, starts it by Play or by re-enabling its entity, advances time with
 * Frames and reads the result. The expected counts rest on frames of about 1/60 s. Random is
 * shared global state, so the fixture reseeds it before a test body runs.
 */
#include "engine/core/Random.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

class ParticleSystemTest : public test::EngineTest {
 protected:
  ParticleSystemTest() {
    Random::Seed(7);
    engine.AddSystem<Renderer>(std::make_unique<NullRenderer>());
  }

  // A system that does not start on its own.
  ParticleSystem& MakeSystem() {
    Entity& entity = ActiveScene().CreateEntity("Sparks");
    // The component wakes on an inactive entity's activation, so playOnAwake can be cleared first.
    // Adding it to an active entity would leave no moment to set the flag before it counts.
    entity.SetActive(false);
    ParticleSystem& system = entity.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    entity.SetActive(true);
    return system;
  }
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountAndParticlesExpireAfterTheirLifetime) {
  ParticleSystem& system = MakeSystem();
  system.duration = 0.2f;
  system.bursts = {{0, 20}};
  system.startLifetime = {0.5f, 0.5f};
  system.Play();
  Frames(1);
  EXPECT_EQ(system.ParticleCount(), 20u);
  EXPECT_TRUE(system.IsPlaying());
  Frames(28);  // 29 frames: just under half a second
  EXPECT_EQ(system.ParticleCount(), 20u);
  // 32 frames are about 0.53 s, past the 0.5 s lifetime. The 0.2 s duration ended earlier, but
  // IsPlaying stays true until the last particle is gone.
  Frames(3);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsPlaying());  // the cycle ended and its last particle died
  // A finished system stays listed: the list follows the enabled state, not whether it plays.
  EXPECT_EQ(Renderer::Current()->ParticleSystems().size(), 1u);
}

TEST_F(ParticleSystemTest, EmissionRateAndLoopingBurstsRepeatEveryCycle) {
  ParticleSystem& system = MakeSystem();
  system.duration = 0.5f;
  system.looping = true;
  system.emissionRate = 30;
  system.bursts = {{0.25f, 5}};
  system.startLifetime = {10, 10};
  system.Play();
  // 61 frames are about 1.017 s, and 30 x 1.017 gives 30 whole particles. The bursts fall at 0.25
  // s and 0.75 s; the next is due at 1.25 s. With a 10 s lifetime none expire, so the count is the
  // total emitted.
  Frames(61);
  // Just over one second: 30 from the rate and two bursts of 5.
  EXPECT_EQ(system.ParticleCount(), 40u);
  EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsParticlesLive) {
  ParticleSystem& system = MakeSystem();
  system.looping = true;
  system.emissionRate = 60;
  system.startLifetime = {1, 1};
  system.Play();
  Frames(10);
  const size_t out = system.ParticleCount();
  ASSERT_GE(out, 9u);
  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  Frames(10);
  EXPECT_EQ(system.ParticleCount(), out);
  // 70 frames after Stop exceed the 1 s lifetime even of the youngest particle.
  Frames(60);
  EXPECT_EQ(system.ParticleCount(), 0u);
  system.Play();
  Frames(2);
  EXPECT_GE(system.ParticleCount(), 1u);
}

TEST_F(ParticleSystemTest, RespectsTheCapGravityAndLifetimeLooks) {
  ParticleSystem& system = MakeSystem();
  system.bursts = {{0, 50}};
  system.maxParticles = 8;
  system.startSpeed = {0, 0};
  system.startSize = {0.2f, 0.2f};
  system.endSize = 3;
  system.gravity = {0, -10, 0};
  system.startLifetime = {2, 2};
  system.Play();
  Frames(1);
  ASSERT_EQ(system.ParticleCount(), 8u);
  // The first frame emits and the next 60 add one second of age, half of the 2 s lifetime. Start
  // speed is zero, so velocity is gravity alone: -10 x 1.
  Frames(60);
  const Particle& p = system.Particles().front();
  EXPECT_NEAR(p.velocity.y, -10, 1e-3f);
  EXPECT_NEAR(system.SizeOf(p), 0.2f * 2, 1e-3f);  // half-way from 1x to 3x
  EXPECT_NEAR(system.ColorOf(p).w, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, DisablingClearsAndEnablingReplaysWhenAskedTo) {
  ParticleSystem& system = MakeSystem();
  system.playOnAwake = true;
  system.bursts = {{0, 4}};
  system.startLifetime = {5, 5};
  system.GetEntity().SetActive(false);
  EXPECT_EQ(Renderer::Current()->ParticleSystems().size(), 0u);
  system.GetEntity().SetActive(true);
  Frames(1);
  EXPECT_EQ(system.ParticleCount(), 4u);
  system.GetEntity().SetActive(false);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ASeededRunRepeatsExactly) {
  const auto run = [this] {
    // Seeding inside the lambda starts both runs at the same point of the random sequence.
    Random::Seed(99);
    ParticleSystem& system = MakeSystem();
    system.bursts = {{0, 6}};
    system.spreadAngle = 60;
    system.radius = 0.5f;
    system.startSpeed = {1, 3};
    system.startLifetime = {3, 3};
    system.Play();
    Frames(20);
    std::vector<Vector3> positions;
    for (const Particle& p : system.Particles()) positions.push_back(p.position);
    // The positions are copied by now, since the particles go with their system.
    Destroy(system.GetEntity());
    Frames(1);
    return positions;
  };
  const std::vector<Vector3> first = run();
  EXPECT_EQ(first.size(), 6u);
  EXPECT_EQ(run(), first);
  // And the particles did spread out.
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
}  // namespace hb
