/*
 * Checks a machine gun built from its prefab: how it sweeps, when it starts and stops firing, its
 * rate of fire and where its bullet and tracer go. Shots are counted through the security pool, by
 * comparing which bullets are in use from one look to the next. Some tests switch the vision cone
 * off and set the sight flag themselves, so that timing and sweep do not depend on what the cone
 * sees; another moves the hero and leaves the decision to the cone.
 */
#include "ConeFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/player/Projectile.h"
#include "game/security/ArcFOV.h"
#include "game/security/MachineGun.h"
#include "game/security/SecurityPrefabs.h"

#include <vector>

namespace hb::test {
namespace {

// Counts bullets leaving: objects of the bullet prefab in use now that were
// not in use (or did not exist) at the previous look.
class ShotCounter {
 public:
  ShotCounter(SecurityManager& manager, const Prefab& bullet) : manager_(manager), id_(bullet.Id()) {}

  // Objects are matched by their index in the pool's list, so a bullet that comes back and leaves
  // again between two looks is missed; look every frame when counting. An index that is new since
  // the last look counts as not in use before.
  int NewShots() {
    const std::vector<Ref<PoolObject>>& list = manager_.SecurityPool().poolDict[id_];
    int shots = 0;
    std::vector<bool> inUse;
    for (size_t i = 0; i < list.size(); ++i) {
      inUse.push_back(list[i] && list[i]->Status == PoolObjectStatus::Active);
      if (inUse[i] && !(i < inUse_.size() && inUse_[i])) ++shots;
    }
    inUse_ = inUse;
    return shots;
  }

 private:
  SecurityManager& manager_;
  PrefabId id_;
  std::vector<bool> inUse_;
};

// A gun from its prefab at the origin facing +z, sweeping [-30, 30] at one
// degree a frame.
class MachineGunTest : public WatcherTest {
 protected:
  MachineGunTest() : prefabs(MakeSecurityPrefabs(SecurityTuning())) {
    gun = ActiveScene().Instantiate(*prefabs.machineGun)->GetComponent<MachineGun>();
    gun->SetParams(0, 60, true);
    gun->rotationSpeed = 60;
    top = &gun->rotatingTopTransf->GetTransform();
    cone = gun->rotatingTopTransf->FindChild("FOV")->GetComponent<ArcFOV>();
    hero->invincible = true;  // shots reach him without ending the test
  }

  // Bullets fired over the next `frames` frames.
  int ShotsOver(ShotCounter& counter, int frames) {
    int shots = 0;
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      shots += counter.NewShots();
    }
    return shots;
  }
  // Takes the cone away: the test sets the sight flag itself.
  void Blindfold() { cone->GetEntity().SetActive(false); }
  // A signed angle, so 330 reads as -30 and can be compared with the lower end of the arc.
  float TopLocalYaw() const { return Math::DeltaAngle(0, top->LocalEulerAngles().y); }
  bool LaserShown() const { return gun->aimingLaserObj->ActiveSelf(); }

  SecurityPrefabs prefabs;
  MachineGun* gun = nullptr;
  Transform* top = nullptr;
  ArcFOV* cone = nullptr;
};

TEST_F(MachineGunTest, TheFirstBulletLeavesOnePeriodAfterFiringStarts) {
  struct Case {
    float attackSpeed;
    int framesToFirst;
    int framesBetween;
  };
  // Above 5 shots a second the waits of P - 0.2 s are negative and last a frame.
  for (const Case& c : {Case{4, 15, 15}, Case{2, 30, 30}, Case{10, 13, 13}}) {
    SCOPED_TRACE(c.attackSpeed);
    Blindfold();
    gun->attackSpeed = c.attackSpeed;
    gun->StartStage();
    Frames(2);
    ShotCounter counter(*manager, *prefabs.bullet);
    // The first look takes every bullet already in flight as new, so its result is thrown away;
    // otherwise the last case's bullets would count here.
    counter.NewShots();
    gun->IsPlayerInSight = true;
    int firingFrame = -1;
    std::vector<int> shots;
    for (int frame = 0; frame < 100; ++frame) {
      Frames(1);
      // Remembers the frame in which firing began, the zero from which the first shot is measured.
      if (firingFrame < 0 && gun->firingCoroutine) firingFrame = frame;
      for (int n = counter.NewShots(); n > 0; --n) shots.push_back(frame);
    }
    ASSERT_GE(firingFrame, 0);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(shots[0] - firingFrame, c.framesToFirst);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], c.framesBetween);
    gun->IsPlayerInSight = false;
    // Lets the gun notice that the hero is gone and stop firing before the next case changes its
    // rate.
    Frames(1);
  }
}

TEST_F(MachineGunTest, FiresOnlyWhileItsConeSeesTheHero) {
  gun->StartStage();
  ShotCounter counter(*manager, *prefabs.bullet);
  PlaceHero({0, 0, -3});  // behind the gun, outside its cone
  EXPECT_EQ(ShotsOver(counter, 60), 0);
  EXPECT_FALSE(gun->firingCoroutine);

  PlaceHero({0, 0, 4});
  int shots = 0;
  bool laserSeen = false;
  for (int frame = 0; frame < 60; ++frame) {
    // Goes one frame at a time because the tracer may show just briefly between two looks.
    shots += ShotsOver(counter, 1);
    laserSeen = laserSeen || LaserShown();
  }
  EXPECT_GT(shots, 0);
  EXPECT_TRUE(laserSeen) << "each shot shows the tracer";
  EXPECT_EQ(gun->anim->CurrentState(), "Fire");
  for (const Ref<ParticleSystem>& ps : gun->firingPSs) EXPECT_TRUE(ps->IsPlaying());

  PlaceHero({0, 0, 20});  // out of reach: the cone loses him and the gun sweeps again
  Frames(6);
  EXPECT_FALSE(gun->IsPlayerInSight);
  EXPECT_FALSE(gun->firingCoroutine);
  EXPECT_FALSE(LaserShown());
  EXPECT_EQ(gun->anim->CurrentState(), "Idle");
  for (const Ref<ParticleSystem>& ps : gun->firingPSs) EXPECT_FALSE(ps->IsEmitting());
  // Drops the shots fired while the cone was still losing the hero, so the next 60 frames start
  // from zero.
  counter.NewShots();
  EXPECT_EQ(ShotsOver(counter, 60), 0);
}

TEST_F(MachineGunTest, SweepsWithinItsArcClampedAtBothEnds) {
  Blindfold();
  gun->StartStage();
  float low = 0, high = 0;
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    low = std::min(low, TopLocalYaw());
    high = std::max(high, TopLocalYaw());
  }
  EXPECT_NEAR(low, -30, 1e-3f);
  EXPECT_NEAR(high, 30, 1e-3f);
}

TEST_F(MachineGunTest, ATopLeftOutsideItsArcSweepsBackFromTheNearSideOrJumpsToTheUpperEnd) {
  Blindfold();
  struct Case {
    float localYaw;
    float afterOneStep;
  };
  // One step is one degree. 10 lies inside the arc and goes on to 11, and 100 is above it and
  // comes down to 99. 200 reads as -160, so like -100 it is below the arc and lands on the upper
  // end, 30.
  for (const Case& c : {Case{10, 11}, Case{100, 99}, Case{200, 30}, Case{-100, 30}}) {
    SCOPED_TRACE(c.localYaw);
    top->SetLocalEulerAngles({0, c.localYaw, 0});
    gun->Patrol();
    Frames(1);
    EXPECT_NEAR(TopLocalYaw(), c.afterOneStep, 1e-2f);
  }
}

TEST_F(MachineGunTest, ABulletLeavesTheMuzzleAlongTheTopsForwardAndTheTracerEndsAtTheWall) {
  MakeBox({0, 1.25f, 5}, {10, 2.5f, 0.2f});  // its face at z = 4.9
  Physics::SyncTransforms();
  top->SetLocalEulerAngles({0, 20, 0});
  const Vector3 muzzle = gun->bulletStartTransf->GetTransform().Position();
  gun->Fire();
  const auto& bullets = manager->SecurityPool().poolDict[prefabs.bullet->Id()];
  ASSERT_EQ(bullets.size(), 1u);
  Frames(2);
  // The direction is taken from the way actually covered, not from the bullet's rotation, so it
  // also shows that the bullet stays level.
  const Vector3 travelled = bullets[0]->GetTransform().Position() - muzzle;
  EXPECT_NEAR(Math::YawOf(travelled), 20, 1e-2f);
  EXPECT_NEAR(travelled.y, 0, 1e-4f);
  EXPECT_TRUE(LaserShown());
  const auto* line = gun->aimingLaserObj->GetComponent<LineRenderer>();
  // The line's last point is its length along the top's own forward. The wall is square to z, so a
  // ray turned by 20 degrees needs the z distance divided by cos 20, about 1.064 times as much.
  EXPECT_NEAR(line->positions.back().z, (4.9f - muzzle.z) / std::cos(20 * Math::kDeg2Rad), 1e-2f);
}

}  // namespace
}  // namespace hb::test
