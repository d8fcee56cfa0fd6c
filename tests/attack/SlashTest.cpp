/*
 * Checks when the sword strikes, whom it reaches and what holds it back. The hero slashes by
 * himself: a test places enemies, runs frames and reads their death counts, since no call starts a
 * swing. Two parameterised suites cover the shape of the cone and the conditions that block
 * attacks, the first by asking the controller directly and the second by switching a condition on
 * and off during one test. The hero faces +z at yaw 0, and yaw grows towards +x.
 */
#include "AttackFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "game/level/MoveableObject.h"
#include "game/player/PlayerAvatar.h"
#include "game/player/PlayerPickupController.h"
#include "game/player/PlayerSkin.h"
#include "game/player/TrajectoryTrail.h"

#include <cmath>
#include <functional>
#include <string>

namespace hb::test {
namespace {

// A position around the hero at the origin: yaw 59 and distance 1.5 give about (1.29, 0, 0.77).
Vector3 AtYaw(float yawDegrees, float distance) { return Math::DirectionOfYaw(yawDegrees) * distance; }

TEST_F(AttackTest, SlashesEveryEnemyInTheConeInTheSameFrameButNoneExactlyAtHalfTheAngle) {
  // Half the angle is then 90 degrees. The front pair stands about 27 degrees off and 1.34 units
  // away; the edge pair is 1.5 units away, within reach, so the angle alone leaves it out.
  attack->attackAngle = 180;
  FakeEnemy& left = AddEnemy({-0.6f, 0, 1.2f});
  FakeEnemy& right = AddEnemy({0.6f, 0, 1.2f});
  // Straight to either side of a hero facing +z: exactly 90 degrees off.
  FakeEnemy& edgeRight = AddEnemy({1.5f, 0, 0});
  FakeEnemy& edgeLeft = AddEnemy({-1.5f, 0, 0});

  Frames(1);
  EXPECT_TRUE(attack->IsInAttackAnimation());
  EXPECT_EQ(hero->anim->CurrentState(), "AttackingSword");
  // The cooldown is set in the frame the swing starts, before the blade has hit anyone.
  EXPECT_FLOAT_EQ(attack->timeTilNextAttack, 1 / attack->attackSpeed);
  EXPECT_FALSE(left.dead) << "the blade lands a moment after the swing starts";

  ASSERT_TRUE(FramesUntil([&] { return left.dead; }));
  EXPECT_EQ(right.diedOnFrame, left.diedOnFrame);
  // Long enough for the swing to end and for another to begin if the edge enemies counted as
  // targets.
  Seconds(2);
  EXPECT_EQ(left.dieCalls, 1);
  EXPECT_EQ(right.dieCalls, 1);
  EXPECT_EQ(edgeRight.dieCalls, 0);
  EXPECT_EQ(edgeLeft.dieCalls, 0);
  EXPECT_FALSE(attack->IsInAttackAnimation());
  EXPECT_EQ(hero->anim->CurrentState(), "IdlingSword");
}

struct ConeCase {
  // Becomes part of the test's name, so it must be unique and free of spaces.
  std::string name;
  float facingYaw;
  Vector3 enemy;
  bool inCone;
};

class SlashConeTest : public AttackTest, public ::testing::WithParamInterface<ConeCase> {};

// attackAngle 120 (60 on either side), slashRange 2.
TEST_P(SlashConeTest, ConeTest) {
  const ConeCase& c = GetParam();
  FaceYaw(c.facingYaw);
  FakeEnemy& enemy = AddEnemy(c.enemy);
  // Asked before any frame runs, so the hero has not yet struck the enemy.
  EXPECT_EQ(attack->IsInSlashAngle(enemy), c.inCone);
}

// The two AcrossNorth cases guard the wrap at 360 degrees: yaws 330 and 20 differ by 310 as plain
// numbers but by 50 on the circle, which is inside the 60 allowed. ExactlyAtReach shows that the
// distance limit is strict, as the angle limit is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlashConeTest,
    ::testing::Values(
        ConeCase{"Ahead", 0, {0, 0, 1.5f}, true}, ConeCase{"InsideRight", 0, AtYaw(59, 1.5f), true},
        ConeCase{"OutsideRight", 0, AtYaw(61, 1.5f), false}, ConeCase{"InsideLeft", 0, AtYaw(-59, 1.5f), true},
        ConeCase{"OutsideLeft", 0, AtYaw(-61, 1.5f), false}, ConeCase{"Behind", 0, {0, 0, -1.5f}, false},
        ConeCase{"ExactlyAtReach", 0, {0, 0, 2}, false}, ConeCase{"JustInReach", 0, {0, 0, 1.99f}, true},
        ConeCase{"FacingEast", 90, {1.5f, 0, 0}, true}, ConeCase{"FacingEastEnemyNorth", 90, {0, 0, 1.5f}, false},
        ConeCase{"FacingWest", 270, {-1.5f, 0, 0}, true}, ConeCase{"FacingWestEnemyEast", 270, {1.5f, 0, 0}, false},
        ConeCase{"AcrossNorthFromWestOfIt", 330, AtYaw(20, 1.5f), true},
        ConeCase{"AcrossNorthFromEastOfIt", 20, AtYaw(330, 1.5f), true},
        ConeCase{"HigherUp", 0, {0, 1.2f, 1.2f}, true}),
    [](const ::testing::TestParamInfo<ConeCase>& info) { return info.param.name; });

TEST_F(AttackTest, WallStopsTheSlashButNotTheThrow) {
  // Fills z from 0.7 to 0.9 and reaches 2 units up, between the hero and an enemy who is otherwise
  // within reach.
  AddWall({0, 1, 0.8f}, {3, 2, 0.2f});
  FakeEnemy& enemy = AddEnemy({0, 0, 1.5f});
  Seconds(1);
  EXPECT_EQ(enemy.dieCalls, 0);

  attack->AcquireThrowWeapon(0, 3);
  Frames(1);
  ASSERT_TRUE(attack->throwTarget == &enemy) << "ranged targeting looks through walls";
  attack->Throw();
  ASSERT_TRUE(FramesUntil([&] { return enemy.dead; }));
  EXPECT_EQ(enemy.dieCalls, 1);
}

TEST_F(AttackTest, WallBelowSwordHeightDoesNotStopTheSlash) {
  // The top of this wall is at 0.6, half its height above its centre at 0.3.
  AddWall({0, 0.3f, 0.8f}, {3, 0.6f, 0.2f});
  FakeEnemy& enemy = AddEnemy({0, 0, 1.5f});
  Seconds(1);
  EXPECT_TRUE(enemy.dead);
}

TEST_F(AttackTest, HiddenInABushTheHeroSlashesOnlyOnceTheStageIsOnAlert) {
  // The enemy is dead ahead and within reach, so the bush is all that holds the sword back until
  // the alert.
  hero->InBush = true;
  FakeEnemy& enemy = AddEnemy({0, 0, 1});
  Seconds(1);
  EXPECT_EQ(enemy.dieCalls, 0);
  world->alert = true;
  Seconds(0.5f);
  EXPECT_TRUE(enemy.dead);
}

TEST_F(AttackTest, DeadOrHiddenEnemiesAreNoTargets) {
  FakeEnemy& dead = AddEnemy({0, 0, 1});
  dead.dead = true;
  // Listed but not in the scene (a guard back in its pool, or not yet started).
  FakeEnemy& hidden = AddEnemy({0.2f, 0, 1});
  hidden.GetEntity().SetActive(false);
  attack->AcquireThrowWeapon(0, 3);
  Seconds(1);
  EXPECT_EQ(dead.dieCalls, 0);
  EXPECT_EQ(hidden.dieCalls, 0);
  EXPECT_FALSE(attack->IsInAttackAnimation());
  EXPECT_LE(attack->timeTilNextAttack, 0);
  EXPECT_FALSE(attack->throwTarget);
}

TEST_F(AttackTest, SwordPickup) {
  attack->hasSword = false;
  FakeEnemy& enemy = AddEnemy({0, 0, 1});
  Seconds(1);
  EXPECT_EQ(enemy.dieCalls, 0) << "no sword, no slash";

  PlayerSkin* skin = hero->Avatar()->CurrentSkin();
  ASSERT_NE(skin, nullptr);
  // Both are switched off first, so that the checks below prove AcquireSword turns them on.
  skin->ToggleWeapon(false);
  skin->ToggleBackWeapon(false);
  attack->AcquireSword();
  EXPECT_TRUE(attack->hasSword);
  EXPECT_TRUE(skin->backWeaponOn);
  EXPECT_TRUE(skin->accessoriesObjs[0]->ActiveSelf()) << "the sword shows on his back";
  EXPECT_TRUE(skin->handWeaponObj->ActiveSelf()) << "and in his hand";
  TrajectoryTrail* trail = skin->handWeaponObj->GetComponent<TrajectoryTrail>();
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->Emit());

  // With the enemy already in reach, one frame is enough to start the swing.
  Frames(1);
  EXPECT_TRUE(trail->Emit()) << "the slash draws its trail";
  ASSERT_TRUE(FramesUntil([&] { return enemy.dead; }));
  ASSERT_TRUE(FramesUntil([&] { return !attack->IsInAttackAnimation(); }));
  EXPECT_FALSE(trail->Emit());
  EXPECT_FALSE(skin->handWeaponObj->ActiveSelf()) << "the sword is in the hand only while an attack plays";
}

// Something that stops every attack: set(test, true) blocks, set(test, false) lifts it.
struct BlockCase {
  std::string name;
  // Takes the test as an argument because the cases are created before any fixture exists.
  std::function<void(AttackTest&, bool)> set;
};

class BlockedAttackTest : public AttackTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockedAttackTest, BlocksSlashesAndThrows) {
  GetParam().set(*this, true);
  // Near is within the sword's reach and Far can be hit only by a throw, so one test sees both
  // kinds of attack blocked and then freed.
  FakeEnemy& near = AddEnemy({0, 0, 1}, "Near");
  FakeEnemy& far = AddEnemy({0, 0, 4}, "Far");
  attack->AcquireThrowWeapon(1, 3);
  Seconds(1);
  EXPECT_EQ(near.dieCalls, 0);
  EXPECT_FALSE(attack->throwTarget);
  // Called directly, as the button needs a target; the shots left must not change.
  attack->Throw();
  Seconds(1);
  EXPECT_EQ(attack->inMapWeaponData[1], 3) << "nothing was thrown";
  EXPECT_TRUE(Projectiles().empty());
  EXPECT_EQ(far.dieCalls, 0);

  GetParam().set(*this, false);
  Seconds(0.5f);
  EXPECT_TRUE(near.dead);
  ASSERT_TRUE(FramesUntil([&] { return attack->timeTilNextAttack <= 0; }));
  // With Near slashed, Far is the one living candidate.
  ASSERT_TRUE(attack->throwTarget == &far);
  attack->Throw();
  // The shot is taken off within the call, before the projectile leaves the hand.
  EXPECT_EQ(attack->inMapWeaponData[1], 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedAttackTest,
    ::testing::Values(BlockCase{"NotInCombat", [](AttackTest& t, bool on) { t.attack->InCombat = !on; }},
                      BlockCase{"NotAttacking", [](AttackTest& t, bool on) { t.attack->notAttacking = on; }},
                      // Lifted by the level-design scene, which has no stage phase.
                      BlockCase{"OnTheBridge",
                                [](AttackTest& t, bool on) {
                                  // Lifting the block leaves the protocol at InBridge, so the
                                  // second half shows that the level-design flag overrides it.
                                  if (on)
                                    t.world->protocol = MovementProtocol::InBridge;
                                  else
                                    t.world->levelDesign = true;
                                }},
                      BlockCase{
                          "Carrying",
                          [](AttackTest& t, bool on) {
                            // A reference to the controller's own handle, so the assignment puts
                            // the crate in the hero's hands. Lifting the block clears the handle
                            // and leaves the crate in the scene.
                            Ref<MoveableObject>& carried = t.hero->PickupController()->PickedUpObject;
                            if (on)
                              carried =
                                  &t.hero->GetEntity().GetScene().CreateEntity("Crate").AddComponent<MoveableObject>();
                            else
                              carried.Reset();
                          }}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

}  // namespace
}  // namespace hb::test
