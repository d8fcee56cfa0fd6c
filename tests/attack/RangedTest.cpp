/*
 * Checks ranged combat from the choice of a target to the return of the projectile to its pool. A
 * test buys a weapon, places enemies and runs a frame so that the controller picks a target, then
 * throws through the button or by a direct call. The projectile leaves the hand some frames after
 * the throw begins, so the tests wait for it to appear in the pool before following it. Ammunition
 * and cooldown are read from the controller, deaths from the fake enemies.
 */
#include "AttackFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace hb::test {
namespace {

float HorizontalDistance(const Transform& a, const Transform& b) {
  return Math::HorizontalDistance(a.Position(), b.Position());
}

TEST_F(AttackTest, RangedTargetIsTheNearestLivingEnemyInRangeAndTheEarlierOnATie) {
  attack->AcquireThrowWeapon(0, 3);
  FakeEnemy& east = AddEnemy({3, 0, 0}, "East");
  FakeEnemy& west = AddEnemy({-3, 0, 0}, "West");
  Frames(1);
  EXPECT_TRUE(attack->throwTarget == &east) << "same distance: the earlier in the list";
  // Nothing moves here; reversing the list order alone hands the tie to the other enemy.
  std::swap(enemies[0], enemies[1]);
  Frames(1);
  EXPECT_TRUE(attack->throwTarget == &west);

  FakeEnemy& north = AddEnemy({0, 0, 2.9f}, "North");
  Frames(1);
  EXPECT_TRUE(attack->throwTarget == &north) << "a later enemy strictly closer wins";
  // Set directly rather than through Die, to take the nearest enemy out of the choice. The two at
  // distance 3 tie again, and West now comes first.
  north.dead = true;
  Frames(1);
  EXPECT_TRUE(attack->throwTarget == &west) << "the dead are no targets";
  EXPECT_TRUE(attack->rangedAttackBtnObj->ActiveSelf());
  EXPECT_EQ(attack->rangeSpriteRend->material->color, attack->inRangeColor);

  // East stands exactly on the limit and West a unit beyond it, while North is still dead, so no
  // candidate is left.
  east.GetTransform().SetPosition({6, 0, 0});
  west.GetTransform().SetPosition({0, 0, -7});
  Frames(1);
  EXPECT_FALSE(attack->throwTarget) << "the range is strict: 6 units is out";
  EXPECT_FALSE(attack->rangedAttackBtnObj->ActiveSelf());
  EXPECT_EQ(attack->rangeSpriteRend->material->color, attack->outOfRangeColor);
}

TEST_F(AttackTest, ThreeThrowsUseUpTheAmmoAndTheSwordKeepsWorking) {
  attack->AcquireThrowWeapon(1, 2);
  attack->AcquireThrowWeapon(2, 3);
  EXPECT_EQ(attack->weaponType, PlayerAttackController::WeaponType::ThrowWeapon);
  // The first number is the weapon's index and the second the shots left; the earlier purchase's 2
  // shots are not added to the new 3.
  EXPECT_EQ(attack->inMapWeaponData, (std::array<int32_t, 2>{2, 3})) << "a second purchase replaces the first";
  Entity& ring = attack->rangeSpriteRend->GetEntity();
  EXPECT_TRUE(ring.ActiveSelf());
  // The ring's picture has a radius of its own at scale 1, so the scale is the range divided by
  // that radius.
  EXPECT_FLOAT_EQ(ring.GetTransform().LocalScale().x, attack->throwRange / PlayerAttackController::kRangeRingRadius);

  // All three stand beyond the sword's reach of 2 units, so their deaths come from the throws,
  // nearest first.
  std::vector<FakeEnemy*> targets{&AddEnemy({0, 0, 3}), &AddEnemy({0, 0, 4}), &AddEnemy({0, 0, 5})};
  for (int shot = 1; shot <= 3; ++shot) {
    SCOPED_TRACE(shot);
    ASSERT_TRUE(FramesUntil([&] { return attack->timeTilNextAttack <= 0 && attack->throwTarget; }));
    EXPECT_GE(attack->rangedAttackBtnFillImg->fillAmount, 1.0f);
    ASSERT_TRUE(ui->TapButton("Canvas/RangedAttackButton"));
    EXPECT_EQ(attack->inMapWeaponData[1], 3 - shot);
    Frames(1);
    if (shot < 3) {
      EXPECT_LT(attack->rangedAttackBtnFillImg->fillAmount, 0.1f) << "the button fills again over the cooldown";
    } else {
      EXPECT_FALSE(attack->rangedAttackBtnObj->ActiveSelf()) << "the last throw hides the button at once";
    }
    // Without this wait the next throw could pick the same enemy again, as it stays the nearest
    // living one until the weapon lands.
    ASSERT_TRUE(FramesUntil([&] { return targets[static_cast<size_t>(shot - 1)]->dead; }));
  }
  EXPECT_EQ(attack->weaponType, PlayerAttackController::WeaponType::Sword);
  EXPECT_FALSE(attack->rangedAttackBtnObj->ActiveSelf());
  EXPECT_FALSE(ring.ActiveSelf());

  // Within throwing range but out of the sword's reach. The direct call to Throw goes past the
  // hidden button, so it is the controller that must refuse, leaving the count at 0 and not below.
  FakeEnemy& spare = AddEnemy({0, 0, 4.5f});
  Seconds(1);
  attack->Throw();
  Seconds(1);
  EXPECT_EQ(spare.dieCalls, 0) << "no ammunition, no throw";
  EXPECT_EQ(attack->inMapWeaponData[1], 0);

  spare.GetTransform().SetPosition({0, 0, 1});
  Seconds(0.5f);
  EXPECT_TRUE(spare.dead) << "the sword still slashes";
}

TEST_F(AttackTest, ThrownWeaponHomesOntoItsTargetKillsItOnArrivalAndReturnsToThePool) {
  constexpr int kWeapon = 4;
  attack->AcquireThrowWeapon(kWeapon, 3);
  FakeEnemy& enemy = AddEnemy({3, 0, 3});
  Frames(1);
  attack->Throw();
  Entity& handModel = *attack->handThrowWeaponObjs[kWeapon];
  EXPECT_TRUE(handModel.ActiveSelf()) << "the weapon shows in the hand before it leaves";
  EXPECT_EQ(hero->anim->CurrentState(), "Throwing");
  // The enemy is as far along x as along z, which puts it at a yaw of 45 degrees.
  EXPECT_NEAR(hero->rotTransf->GetTransform().EulerAngles().y, 45, 1e-3) << "the hero turns to the target";
  EXPECT_TRUE(attack->IsInAttackAnimation());

  ASSERT_TRUE(FramesUntil([&] { return !Projectiles().empty(); }));
  EXPECT_FALSE(handModel.ActiveSelf());
  ThrowingProjectile& projectile = *Projectiles().front();
  EXPECT_EQ(projectile.GetTransform().Parent(), security->ProjectileParentTransf());
  EXPECT_EQ(projectile.weaponIndex, kWeapon);
  EXPECT_TRUE(projectile.meshObjs[kWeapon]->ActiveSelf());

  // The target walks away across the throw; the weapon follows it.
  float last = HorizontalDistance(projectile.GetTransform(), enemy.GetTransform());
  while (projectile.Status == PoolObjectStatus::Active) {
    ASSERT_EQ(enemy.dieCalls, 0);
    // The sideways step is small enough that a homing weapon still gets closer in each frame it
    // flies.
    enemy.GetTransform().Translate({-0.05f, 0, 0});
    Frames(1);
    // On arrival the projectile goes back to the pool within the frame, so there is no further
    // distance to compare.
    if (projectile.Status != PoolObjectStatus::Active) break;
    const float now = HorizontalDistance(projectile.GetTransform(), enemy.GetTransform());
    EXPECT_LT(now, last);
    last = now;
    // Ends the loop if the weapon never arrives; the limit is on the engine's frame count, not on
    // the turns of this loop.
    ASSERT_LT(Time::FrameCount(), 2000);
  }
  EXPECT_EQ(enemy.dieCalls, 1);
  EXPECT_FALSE(projectile.GetEntity().ActiveSelf());
  EXPECT_FALSE(projectile.meshObjs[kWeapon]->ActiveSelf());

  FakeEnemy& next = AddEnemy({-3, 0, 2});
  // Naming the enemy in the condition makes sure the second throw is not aimed at the first one.
  ASSERT_TRUE(FramesUntil([&] { return attack->timeTilNextAttack <= 0 && attack->throwTarget == &next; }));
  attack->Throw();
  ASSERT_TRUE(FramesUntil([&] { return next.dead; }));
  EXPECT_EQ(Projectiles().size(), 1u) << "the pool hands the same weapon out again";
}

TEST_F(AttackTest, ThrownWeaponKillsOnArrivalEvenATargetKilledMeanwhile) {
  attack->AcquireThrowWeapon(0, 3);
  FakeEnemy& enemy = AddEnemy({0, 0, 5});
  Frames(1);
  attack->Throw();
  ASSERT_TRUE(FramesUntil([&] { return !Projectiles().empty(); }));
  // Marked dead without calling Die, so the one call counted below can only come from the arriving
  // weapon.
  enemy.dead = true;
  ASSERT_TRUE(FramesUntil([&] { return Projectiles().front()->Status == PoolObjectStatus::Inactive; }));
  EXPECT_EQ(enemy.dieCalls, 1);
}

TEST_F(AttackTest, ThrownWeaponWhoseTargetIsDestroyedGoesBackToThePool) {
  attack->AcquireThrowWeapon(0, 3);
  FakeEnemy& enemy = AddEnemy({0, 0, 5});
  Frames(1);
  attack->Throw();
  ASSERT_TRUE(FramesUntil([&] { return !Projectiles().empty(); }));
  // The list must be emptied first, or the controller would be handed a pointer to a destroyed
  // enemy in the next frame.
  enemies.clear();
  DestroyImmediate(enemy.GetEntity());
  Frames(1);
  EXPECT_EQ(Projectiles().front()->Status, PoolObjectStatus::Inactive);
}

}  // namespace
}  // namespace hb::test
