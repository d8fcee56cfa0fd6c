/*
 * Checks what the hero takes up, how he holds it and how it is set down again, along with bushes,
 * tagged volumes and the switching of his attacks. Contact comes from physics, so tests of touch
 * walk or place the hero and run frames before they read the result, while other tests call pickup
 * directly. An object changes parent as it goes: into the carry point when taken, into the stage
 * environment when dropped. The fixture starts him in InStage at z 12, and objects are placed
 * relative to that.
 */
#include "HeroFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Layers.h"
#include "game/level/MoveableObject.h"
#include "game/level/StagePrefabs.h"
#include "game/level/StageTemplate.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerAvatar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hb {
namespace {

using test::HeroTest;

class PickupTest : public HeroTest {
 protected:
  PickupTest() {
    world->protocol = MovementProtocol::InStage;
    PlaceHero({0, 0, 12});
    Frames(1);
  }

  // Walks the hero along `angle` until `done` or for at most `seconds`.
  template <typename Done>
  void WalkUntil(float angle, Done done, float seconds = 3) {
    // The condition is tested before each frame, so he takes no further step once it holds.
    // Running out of time is not reported, so the caller must assert the outcome itself.
    for (int frame = 0; frame < seconds * 60 && !done(); ++frame) {
      mover->TryMove(angle, 1);
      Frames(1);
    }
    mover->StopMoving();
  }
  MoveableObject& Wall(const Vector3& position, const Vector3& size = {1.2f, 1, 0.4f}) {
    MoveableObject& wall = test::MakeMoveableObject(ActiveScene(), "MoveableWall", position, size);
    // The hint is a child of the wall, so a test can see it switched off when the wall is taken.
    wall.hintParticleObj = &ActiveScene().CreateEntity("Hint", &wall.GetEntity());
    return wall;
  }
  static Animator& WithStates(Entity& entity, std::initializer_list<const char*> states) {
    Animator& animator = entity.AddComponent<Animator>();
    // The poses do nothing, because the tests need just the state names to be played and read
    // back.
    for (const char* state : states) animator.AddState(state, [](Pose&, float) {});
    return animator;
  }
  std::string AnimState() const { return hero->anim->CurrentState(); }
  Entity& CarryPoint() const { return pickup->pickupTransf->GetTransform().GetEntity(); }
};

TEST_F(PickupTest, WalkingIntoAWallPicksItUp) {
  MoveableObject& wall = Wall({0, 0.5f, 15});
  WalkUntil(Math::kPi / 2, [&] { return static_cast<bool>(pickup->PickedUpObject); });
  ASSERT_EQ(pickup->PickedUpObject.Get(), &wall);
  EXPECT_EQ(wall.GetEntity().Parent(), &CarryPoint());
  EXPECT_EQ(wall.Transf().LocalPosition(), wall.holdingPosition);
  EXPECT_NEAR(Math::DeltaAngle(wall.Transf().LocalEulerAngles().y, wall.holdingEulers.y), 0, 1e-3f);
  // Off the obstacle layer and without its collider, the wall cannot block the hero who carries
  // it. The drop test expects both to be restored.
  EXPECT_EQ(wall.GetEntity().Layer(), Layers::Default);
  EXPECT_FALSE(wall.collider->Enabled());
  EXPECT_FALSE(wall.hintParticleObj->ActiveSelf());
  EXPECT_EQ(pickup->Item, PlayerItem::Object);
  EXPECT_EQ(AnimState(), "IdlingObject");
  EXPECT_FALSE(hero->Avatar()->CurrentSkin()->handWeaponObj->ActiveSelf());
}

TEST_F(PickupTest, TheGirlIsPickedUpOnTouchAndNeverSetDownByTheDropControl) {
  MoveableObject& girl = test::MakeMoveableObject(ActiveScene(), "Girl", {0, 0.6f, 14.5f}, {0.6f, 1.2f, 0.6f});
  girl.girlAnim = &WithStates(girl.GetEntity(), {"Tied", "Carried"});
  girl.helpMeParticleObj = &ActiveScene().CreateEntity("HelpMe", &girl.GetEntity());
  WalkUntil(Math::kPi / 2, [&] { return static_cast<bool>(pickup->PickedUpObject); });
  ASSERT_EQ(pickup->PickedUpObject.Get(), &girl);
  EXPECT_EQ(girl.girlAnim->CurrentState(), "Carried");
  EXPECT_FALSE(girl.helpMeParticleObj->ActiveSelf());

  // The drop control leaves the girl where she is, so she keeps both her place in PickedUpObject
  // and her parent.
  pickup->DropMoveableObject();
  EXPECT_EQ(pickup->PickedUpObject.Get(), &girl);
  EXPECT_EQ(girl.GetEntity().Parent(), &CarryPoint());
}

TEST_F(PickupTest, TheStagesGirlIsSeenTiedCarriedAndTiedAgainWhereTheHeroFalls) {
  // The girl as the stage builds her, not a stand-in.
  Entity& girlRoot = ActiveScene().CreateEntity("Girl");
  GirlData data;
  data.position = {0, 0, 14.5f};
  BuildGirl(girlRoot, data);
  MoveableObject& girl = *girlRoot.GetComponent<MoveableObject>();
  // Asserted rather than expected, because the lines below dereference it.
  ASSERT_TRUE(girl.girlAnim) << "her figure carries the animation player";
  Entity* figure = girlRoot.FindChild("Figure");
  ASSERT_NE(figure, nullptr);
  std::vector<MeshRenderer*> renderers;
  figure->GetComponentsInChildren(renderers);
  EXPECT_GE(renderers.size(), 6u) << "head, body, two arms, two legs are drawn";
  EXPECT_EQ(girl.girlAnim->CurrentState(), "Tied") << "she waits tied";

  WalkUntil(Math::kPi / 2, [&] { return static_cast<bool>(pickup->PickedUpObject); });
  ASSERT_EQ(pickup->PickedUpObject.Get(), &girl);
  EXPECT_EQ(girl.girlAnim->CurrentState(), "Carried");
  EXPECT_EQ(girl.GetEntity().Parent(), &CarryPoint()) << "in the hero's arms";

  pickup->DropMoveableObjectEndgame();  // what the hero's death does
  EXPECT_EQ(girl.girlAnim->CurrentState(), "Tied") << "tied again where he fell";
  // She is set down one unit ahead of him, and the extra 0.01 allows for rounding.
  EXPECT_LT(Math::HorizontalDistance(girl.Transf().Position(), HeroPosition()), 1.01f);
}

TEST_F(PickupTest, AWallDroppedFacingDiagonallyLandsOneUnitAlongTheDiagonalUpright) {
  // Held turned by 90 degrees, so its thin side faces the hero once set down.
  MoveableObject& wall = Wall({5, 0.5f, 20}, {0.4f, 1, 1.2f});
  // The wall returns to this height when dropped, whatever height it was carried at.
  wall.posY = 0.5f;
  pickup->PickUpMovebleObject(wall);
  mover->TryMove(Math::kPi / 4, 1);  // screen up-right: world +x +z, yaw 45
  Frames(3);
  // He must stand still before his position is read, or the distance to the dropped wall would be
  // measured from the wrong place.
  mover->StopMoving();
  const Vector3 from = HeroPosition();

  pickup->DropMoveableObject();
  EXPECT_FALSE(pickup->PickedUpObject);
  EXPECT_EQ(pickup->Item, PlayerItem::Sword);
  EXPECT_EQ(AnimState(), "Dropping");
  // Under the stage environment the wall stays put when the hero walks on, which it would not do
  // under the carry point.
  EXPECT_EQ(wall.GetEntity().Parent(), world->stageEnvironment.Get());
  const Vector3 at = wall.Transf().Position();
  // One unit at yaw 45 splits into equal parts along x and z, each sqrt(0.5) or about 0.707, since
  // their squares add up to 1.
  EXPECT_NEAR(at.x, from.x + std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(at.z, from.z + std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(at.y, 0.5f, 1e-4f);
  const Vector3 eulers = wall.Transf().EulerAngles();
  EXPECT_NEAR(Math::DeltaAngle(eulers.x, 0), 0, 1e-3f) << "upright";
  EXPECT_NEAR(Math::DeltaAngle(eulers.z, 0), 0, 1e-3f);
  EXPECT_EQ(wall.GetEntity().Layer(), Layers::Obstacle);
  EXPECT_TRUE(wall.collider->Enabled());

  // Half a second with the collider back on gives an unwanted contact time to show itself.
  Frames(30);
  EXPECT_FALSE(pickup->PickedUpObject) << "a wall set down ahead is not picked up again";
  pickup->DropMoveableObject();  // nothing carried: ignored
}

TEST_F(PickupTest, RetryWhileCarryingDestroysTheWall) {
  MoveableObject& wall = Wall({5, 0.5f, 20});
  // The reference turns false once the entity is destroyed, so it can be tested afterwards,
  // whereas the wall variable must not be touched after StartLevel.
  Ref<Entity> wallEntity(&wall.GetEntity());
  pickup->PickUpMovebleObject(wall);
  hero->StartLevel();
  Frames(1);
  EXPECT_FALSE(wallEntity);
  EXPECT_FALSE(pickup->PickedUpObject);
  EXPECT_EQ(pickup->Item, PlayerItem::Sword);
}

TEST_F(PickupTest, OverlappingBushesKeepTheHeroHiddenUntilHeLeavesTheLast) {
  Entity& first = test::MakeBush(ActiveScene(), {0, 0.75f, 16});
  Entity& second = test::MakeBush(ActiveScene(), {0, 0.75f, 18});
  Animator& firstAnim = WithStates(first, {"Bush", "Idle"});
  WithStates(second, {"Bush", "Idle"});

  PlaceHero({0, 0, 15.5f});
  // Placing the hero does not by itself report a contact, so frames must run before InBush and the
  // list are read.
  Frames(2);
  EXPECT_TRUE(hero->InBush);
  EXPECT_TRUE(hero->inBushObj->ActiveSelf());
  EXPECT_EQ(firstAnim.CurrentState(), "Bush");
  PlaceHero({0, 0, 17});
  Frames(2);
  ASSERT_EQ(hero->BushObjects.size(), 2u);
  // The list keeps the order in which he entered, with the bush at z 16 before the one at 18.
  EXPECT_EQ(hero->BushObjects[0].Get(), &first);
  EXPECT_EQ(hero->BushObjects[1].Get(), &second);

  // At z 19 he has left the first bush but not the second. The list shrinks from two to one, and
  // InBush must stay set while it is not empty.
  PlaceHero({0, 0, 19});
  Frames(2);
  ASSERT_EQ(hero->BushObjects.size(), 1u);
  EXPECT_EQ(hero->BushObjects[0].Get(), &second);
  EXPECT_TRUE(hero->InBush);
  EXPECT_EQ(firstAnim.CurrentState(), "Idle");

  PlaceHero({0, 0, 22});
  Frames(2);
  EXPECT_FALSE(hero->InBush);
  EXPECT_FALSE(hero->inBushObj->ActiveSelf());
  EXPECT_TRUE(hero->BushObjects.empty());
}

TEST_F(PickupTest, SkinModelAndMerchantVolumes) {
  world->levelSkin = 5;
  Entity& skinModel = test::MakeTaggedVolume(ActiveScene(), "SkinModel", {3, 1, 12});
  PlaceHero({3, 0, 12});
  Frames(2);
  // The skin index comes from the world's levelSkin, not from the volume that was touched.
  EXPECT_EQ(hero->Avatar()->CurrentSkinIndex, 5);
  EXPECT_FALSE(skinModel.ActiveSelf());

  test::MakeTaggedVolume(ActiveScene(), "Merchant", {-3, 1, 12});
  PlaceHero({-3, 0, 12});
  Frames(2);
  EXPECT_EQ(world->merchantPopups, 1);
}

// The sword lying in a stage arms the hero; a stage start, a death and the end
// of a revive's grace period switch his attacks on and off.
TEST_F(PickupTest, SwordPickupAndCombatFollowTheHerosLife) {
  // The controller is on the hero before he reaches the sword, and the pickup is expected to find
  // this same one.
  PlayerAttackController& attack = hero->GetEntity().AddComponent<PlayerAttackController>();
  Entity& sword = test::MakeTaggedVolume(ActiveScene(), "Sword", {2, 1, 12});
  PlaceHero({2, 0, 12});
  Frames(2);
  EXPECT_FALSE(sword.ActiveSelf());
  EXPECT_EQ(hero->AttackController(), &attack);

  hero->StartLevel();
  EXPECT_TRUE(attack.InCombat);
  // Two lives leave one to spare, without which this death would be final and no revive would
  // follow.
  hero->SetLives(2);
  hero->Die();
  EXPECT_FALSE(attack.InCombat);
  // Seven seconds cover the 3 s wait and the 3 s of grace with one second left over.
  Frames(60 * 7);  // revived after 3 s, grace over 3 s later
  EXPECT_TRUE(attack.InCombat);
}

}  // namespace
}  // namespace hb
