/*
 * Shoots the hero in different conditions and follows what comes next: armour or invincibility
 * absorbs the shot, a spare life brings him back after a wait, and the loss of the last life opens
 * the loss popup. The fixture's world records the notices, so tests read its lists and counts
 * instead of an interface. Frames run at 60 a second, and delays are checked just before and just
 * after they are due. A test that needs a spare life sets it before the shot.
 */
#include "HeroFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/MoveableObject.h"
#include "game/player/Joystick.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::HeroTest;

class PlayerLifeTest : public HeroTest {
 protected:
  PlayerLifeTest() {
    world->protocol = MovementProtocol::InStage;
    // The member is declared last but already has its value, since default member initialisers run
    // before the constructor body.
    PlaceHero(spot);
    Frames(1);
  }

  // The girl of a rescue stage, with her two states.
  MoveableObject& MakeGirl(const Vector3& position) {
    MoveableObject& girl = test::MakeMoveableObject(ActiveScene(), "Girl", position, Vector3(0.6f, 1.2f, 0.6f));
    Animator& animator = girl.GetEntity().AddComponent<Animator>();
    animator.AddState("Tied", [](Pose&, float) {});
    animator.AddState("Carried", [](Pose&, float) {});
    girl.girlAnim = &animator;
    return girl;
  }
  std::string AnimState() const { return hero->anim->CurrentState(); }

  const Vector3 spot{2, 0, 14};
};

TEST_F(PlayerLifeTest, ReviveSkillBringsTheHeroBackOnceAndTheSecondDeathOpensTheLoss) {
  // Two lives mean the current one and one to spare, and the halo shows the spare.
  hero->SetLives(2);
  ASSERT_TRUE(hero->haloRingObj->ActiveSelf());
  const Vector3 fellAt = HeroPosition();

  hero->GetShot();
  EXPECT_TRUE(hero->IsDead);
  EXPECT_EQ(AnimState(), "Dying");
  EXPECT_EQ(hero->Lives(), 1);
  EXPECT_FALSE(hero->haloRingObj->ActiveSelf()) << "the halo goes with the spare life";
  EXPECT_EQ(world->playerDeadCount, 1);
  ASSERT_EQ(world->hitRegs.size(), 1u);
  EXPECT_TRUE(world->lossPopupDelays.empty());
  EXPECT_TRUE(world->levelEnds.empty());

  // After 175 frames he is still dead, and six more bring the total to 181, just past the 180
  // frames of the wait.
  Frames(3 * 60 - 5);
  EXPECT_TRUE(hero->IsDead) << "back only after 3 s";
  Frames(6);
  EXPECT_FALSE(hero->IsDead);
  EXPECT_TRUE(hero->justRevived);
  EXPECT_EQ(AnimState(), "IdlingSword");
  EXPECT_NEAR(Math::HorizontalDistance(HeroPosition(), fellAt), 0, 0.01f) << "revived where he fell";
  EXPECT_TRUE(world->reviveUsed);
  EXPECT_EQ(world->removedSkills, std::vector<Skill>{Skill::Revive});
  EXPECT_TRUE(PlayerDataManager::PlayerData().alreadyRevived);
  Frames(3 * 60 + 1);
  EXPECT_FALSE(hero->justRevived) << "the grace period lasts 3 s";

  hero->GetShot();
  EXPECT_TRUE(hero->IsDead);
  EXPECT_EQ(hero->Lives(), 0);
  // A single entry shows that the first death, the one with a spare life, did not end the level.
  EXPECT_EQ(world->levelEnds, std::vector<bool>{false});
  EXPECT_EQ(world->lossPopupDelays, std::vector<float>{0.5f});
  // Well beyond the 3 s after which the first revive came.
  Frames(5 * 60);
  EXPECT_TRUE(hero->IsDead) << "no second revive";
}

TEST_F(PlayerLifeTest, RevivedAfterTheLossPopupsAdvertisement) {
  hero->GetShot();
  ASSERT_EQ(world->lossPopupDelays.size(), 1u);
  hero->ReviveAfterAd();
  EXPECT_EQ(hero->Lives(), 1);
  // The wait is one second here instead of three: dead after 57 frames, alive after 61.
  Frames(60 - 3);
  EXPECT_TRUE(hero->IsDead);
  Frames(4);
  EXPECT_FALSE(hero->IsDead);
}

TEST_F(PlayerLifeTest, ShotsMeetArmourInvincibilityAndTheLevelDesignScene) {
  // Each shot uses up one block, so the count goes from 2 to 0. With no armour left, the next shot
  // tests invincibility alone.
  hero->SetBulletBlockCount(2);
  hero->GetShot();
  hero->GetShot();
  EXPECT_FALSE(hero->IsDead) << "the armour takes two shots";
  EXPECT_EQ(hero->BulletBlockCount(), 0);

  hero->invincible = true;
  hero->GetShot();
  EXPECT_FALSE(hero->IsDead);
  hero->invincible = false;

  world->levelDesign = true;
  // The spare life makes the case meaningful: he could be revived, yet the level-design scene
  // still ends the stage.
  hero->SetLives(2);
  hero->GetShot();
  EXPECT_TRUE(hero->IsDead);
  EXPECT_EQ(world->endStages, std::vector<bool>{false});
  Frames(4 * 60);
  EXPECT_TRUE(hero->IsDead) << "the designed stage ends instead of a revive";
  EXPECT_TRUE(world->levelEnds.empty());
}

TEST_F(PlayerLifeTest, DeathStopsTheHeroAndReleasesTheJoystick) {
  Entity& canvas = ActiveScene().CreateEntity("Canvas");
  Joystick& joystick = BuildJoystick(canvas, JoystickTuning(), false);
  input->pointerHeld = true;
  // The touch begins here and moves by 200 in the next frame, and that drag is what sets the hero
  // walking.
  input->pointer = {500, 900};
  Frames(1);
  input->pointer = {500, 700};
  Frames(1);
  ASSERT_TRUE(joystick.pressed);
  ASSERT_NE(mover->rb->velocity, Vector3(0));

  hero->GetShot();
  EXPECT_FALSE(joystick.pressed);
  EXPECT_EQ(mover->rb->velocity, Vector3(0));
  // The pointer is still held down, so these frames would press the joystick again if a dead hero
  // could use it.
  Frames(2);
  EXPECT_FALSE(joystick.pressed) << "a dead hero's joystick takes no touch";
  EXPECT_EQ(AnimState(), "Dying");
}

TEST_F(PlayerLifeTest, DyingWithTheGirlDropsHerOneUnitAheadTiedUp) {
  MoveableObject& girl = MakeGirl({-3, 0.6f, 16});
  pickup->PickUpMovebleObject(girl);
  EXPECT_EQ(girl.girlAnim->CurrentState(), "Carried");
  EXPECT_EQ(AnimState(), "IdlingObject");
  mover->TryMove(0, 1);  // faces +x
  Frames(1);
  // Read after the frame above, since that TryMove both turned him and moved him a little.
  const Vector3 fellAt = HeroPosition();

  hero->GetShot();
  EXPECT_FALSE(pickup->PickedUpObject);
  EXPECT_EQ(pickup->Item, PlayerItem::Sword);
  EXPECT_EQ(girl.GetEntity().Parent(), world->stageEnvironment.Get());
  const Vector3 at = girl.Transf().Position();
  // He faces +x, so the one unit ahead falls wholly on x and z stays the same.
  EXPECT_NEAR(at.x, fellAt.x + 1, 1e-3f);
  EXPECT_NEAR(at.z, fellAt.z, 1e-3f);
  // Her height comes from her own posY and not from the arms she was held in.
  EXPECT_NEAR(at.y, girl.posY, 1e-4f);
  EXPECT_EQ(girl.girlAnim->CurrentState(), "Tied");
}

}  // namespace
}  // namespace hb
