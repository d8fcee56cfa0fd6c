/*
 * Drives the hero's mover one joystick frame at a time and checks speed, animation and the
 * boundary notices that the world records. StepAt places the hero and makes a single TryMove,
 * which tests one boundary decision by itself, while loops of TryMove followed by Frames(1) let
 * physics carry the body up to the boundary. The outcome depends on the world's protocol, section
 * and stage, so these are set before the step. Boundary positions are derived from section data
 * and tuning and follow changes to either.
 */
#include "HeroFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/MoveableObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hb {
namespace {

using test::HeroTest;

constexpr float kForwardAngle = Math::kPi / 2;  // screen up: world +z

class MovementTest : public HeroTest {
 protected:
  // One joystick frame at full deflection towards +z from `z` on the axis.
  void StepAt(float z) {
    // This helper runs no frames, so a test can read the velocity that TryMove has just set.
    PlaceHero({0, 0, z});
    mover->TryMove(kForwardAngle, 1);
  }
  const SectionData& Section(int index) const { return world->sections[index]; }
  std::string AnimState() const { return hero->anim->CurrentState(); }
};

TEST_F(MovementTest, WalkingAcrossASectionEntersAndLeavesItOnce) {
  // Walk the real way: the joystick's TryMove every frame while physics moves the body.
  const float leaveAt = Section(0).endPoint.z + tuning.sectionEndOffset;
  bool enteredLate = false;
  // The loop stops at the first exit or after ten seconds, so a hero who gets stuck fails the
  // counts below instead of hanging the test.
  for (int frame = 0; frame < 60 * 10 && world->exitCount == 0; ++frame) {
    // Read before TryMove, because the boundary check inside it sees this position and not the one
    // after physics has moved the body.
    const float z = HeroPosition().z;
    mover->TryMove(kForwardAngle, 1);
    if (world->enterCount == 1 && z <= Section(0).startPoint.z + tuning.sectionStartOffset) enteredLate = true;
    Frames(1);
  }
  EXPECT_FALSE(enteredLate) << "entered only past the start point plus its offset";
  EXPECT_EQ(world->enterCount, 1);
  EXPECT_EQ(world->exitCount, 1);
  // The body still moves for one frame after the TryMove that notices the exit, so he may stand
  // slightly past the line.
  EXPECT_GT(HeroPosition().z, leaveAt - 0.1f);
  EXPECT_LT(HeroPosition().z, leaveAt + 0.2f);
}

TEST_F(MovementTest, BoundaryChecksFollowThePhase) {
  struct Case {
    MovementProtocol phase;
    float z;
    int enters, exits;
  };
  const float start = Section(0).startPoint.z + tuning.sectionStartOffset;
  const float end = Section(0).endPoint.z + tuning.sectionEndOffset;
  // Entering needs InBridge and leaving needs InStage. At end + 1 in InBridge one TryMove counts
  // both, since that point lies past the start as well as the end. At start + 0.05 in InStage
  // nothing is counted, because he is already inside.
  const Case cases[] = {
      {MovementProtocol::InBridge, start - 0.05f, 0, 0}, {MovementProtocol::InBridge, start + 0.05f, 1, 0},
      {MovementProtocol::InBridge, end + 1, 1, 1},  // each check reads the phase the previous one left
      {MovementProtocol::InStage, end - 0.05f, 0, 0},    {MovementProtocol::InStage, end + 0.05f, 0, 1},
      {MovementProtocol::InStage, start + 0.05f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z);
    // The previous row may have changed the phase and the counters, so both are set afresh for
    // each row.
    world->protocol = c.phase;
    world->enterCount = world->exitCount = 0;
    StepAt(c.z);
    EXPECT_EQ(world->enterCount, c.enters);
    EXPECT_EQ(world->exitCount, c.exits);
  }
}

TEST_F(MovementTest, LastStageIsLeftOnlyWithTheGirl) {
  // Sections count from 0 and stages from 1, so section 2 goes with stage 3.
  world->section = 2;
  SetLevelAndStage(2, 3);  // the last of three stages
  world->protocol = MovementProtocol::InStage;
  const float pastEnd = Section(2).endPoint.z + tuning.sectionEndOffset + 0.1f;

  MoveableObject& wall = test::MakeMoveableObject(ActiveScene(), "MoveableWall", {4, 0.5f, 60});
  pickup->PickUpMovebleObject(wall);
  StepAt(pastEnd);
  EXPECT_EQ(world->exitCount, 0) << "a wall in the arms does not open the way out";

  MoveableObject& girl = test::MakeMoveableObject(ActiveScene(), "Girl", {-4, 0.5f, 60});
  pickup->PickUpMovebleObject(girl);
  StepAt(pastEnd);
  EXPECT_EQ(world->exitCount, 1);

  // A stage before the last is left empty-handed.
  world->section = 1;
  SetLevelAndStage(2, 2);
  world->protocol = MovementProtocol::InStage;
  // Without this the girl would still be in his arms and the case would not show an empty-handed
  // exit.
  pickup->ClearMoveableObject();
  StepAt(Section(1).endPoint.z + tuning.sectionEndOffset + 0.1f);
  // The counter was not reset after the girl's exit, so this second exit makes it 2.
  EXPECT_EQ(world->exitCount, 2);
}

TEST_F(MovementTest, WithoutTheGirlTheHeroStopsAtTheLastStagesEndAndCanTurnBack) {
  world->section = 2;
  SetLevelAndStage(2, 3);  // the last of three stages, its gate open (no alert)
  world->protocol = MovementProtocol::InStage;
  const float refusedAt = Section(2).endPoint.z + tuning.sectionEndOffset;
  PlaceHero({0, 0, refusedAt - 1});
  // Holding up for three seconds, the real way: TryMove every frame while physics moves the body.
  float furthest = HeroPosition().z;
  for (int frame = 0; frame < 180; ++frame) {
    mover->TryMove(kForwardAngle, 1);
    Frames(1);
    furthest = std::max(furthest, HeroPosition().z);
  }
  EXPECT_EQ(world->exitCount, 0);
  EXPECT_EQ(world->exitRefusedCount, 1) << "told once while he stands at the end";
  EXPECT_LT(furthest, refusedAt + 0.15f) << "he stops at the end instead of walking up the bridge";
  EXPECT_EQ(world->protocol, MovementProtocol::InStage);

  // Back and along the edge he may go; coming back to the end tells again.
  for (int frame = 0; frame < 30; ++frame) {
    mover->TryMove(-kForwardAngle, 1);
    Frames(1);
  }
  EXPECT_LT(HeroPosition().z, refusedAt - 1);
  // Twice as many frames as he walked back, so at the same speed he is sure to meet the end again.
  for (int frame = 0; frame < 60; ++frame) {
    mover->TryMove(kForwardAngle, 1);
    Frames(1);
  }
  EXPECT_EQ(world->exitRefusedCount, 2);
  EXPECT_LT(HeroPosition().z, refusedAt + 0.15f);
}

TEST_F(MovementTest, BridgeInterstitialOncePerLevelAndStageNeverInLevelOneOrStageOne) {
  struct Case {
    int level, stage;
    float z;
    const char* expected;  // nullptr: no request
  };
  // The request point is one unit onto the bridge into section 0.
  const float askAt = Section(0).startPoint.z - world->bridgeLength + mover->safeFSDistance;
  // The rows run in order on one mover, so its memory of pairs already asked builds up. Level 3
  // stage 2 is silent just before the point, which does not use the request up, asks just past it,
  // and is silent on the third try.
  const Case cases[] = {
      {1, 2, askAt + 0.1f, nullptr},       {3, 1, askAt + 0.1f, nullptr},
      {3, 2, askAt - 0.1f, nullptr},       {3, 2, askAt + 0.1f, "load_stage_3_2"},
      {3, 2, askAt + 2, nullptr},  // asked already for this pair
      {3, 3, askAt + 2, "load_stage_3_3"}, {12, 4, askAt + 0.1f, "load_stage_12_4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " stage " << c.stage << " z " << c.z);
    world->interstitials.clear();
    // A step may leave another phase behind, so the bridge is restored for each row.
    world->protocol = MovementProtocol::InBridge;
    SetLevelAndStage(c.level, c.stage);
    StepAt(c.z);
    if (c.expected == nullptr) {
      EXPECT_TRUE(world->interstitials.empty());
    } else {
      EXPECT_EQ(world->interstitials, std::vector<std::string>{c.expected});
    }
  }
}

TEST_F(MovementTest, RetryOfAStageDoesNotAskForTheInterstitialAgain) {
  SetLevelAndStage(4, 2);
  StepAt(5);
  ASSERT_EQ(world->interstitials.size(), 1u);
  // The level and stage stay 4 and 2 across this retry, so the remembered pair has to outlive
  // StartLevel.
  hero->StartLevel();
  world->protocol = MovementProtocol::InBridge;
  StepAt(5);
  EXPECT_EQ(world->interstitials.size(), 1u);
}

TEST_F(MovementTest, CarryingOnAlertKeepsWalkingSpeedWithTheRunningAnimation) {
  struct Case {
    bool alert, carrying, doubleSpeed;
    float speed;
    const char* state;
  };
  const float walk = tuning.speed, run = tuning.speedRunning;
  // Carrying decides the speed before alert does, while alert still decides between walking and
  // running animation: alert with an object gives walking speed and RunningObject. Double speed
  // then multiplies whichever base was chosen by 1.5.
  const Case cases[] = {
      {false, false, false, walk, "WalkingSword"},     {true, false, false, run, "RunningSword"},
      {true, true, false, walk, "RunningObject"},      {false, true, false, walk, "WalkingObject"},
      {true, false, true, run * 1.5f, "RunningSword"}, {true, true, true, walk * 1.5f, "RunningObject"},
  };
  world->protocol = MovementProtocol::InStage;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alert " << c.alert << " carrying " << c.carrying << " double "
                                    << c.doubleSpeed);
    world->alert = c.alert;
    hero->SetDoubleSpeed(c.doubleSpeed);
    if (c.carrying) pickup->PickUpMovebleObject(test::MakeMoveableObject(ActiveScene(), "MoveableWall", {5, 0.5f, 20}));
    StepAt(16);
    EXPECT_NEAR(mover->rb->velocity.z, c.speed, 1e-4f);
    EXPECT_EQ(AnimState(), c.state);
    // The carried object, the item and the movement all outlast a row, so they are cleared here
    // before a row that expects empty hands.
    pickup->ClearMoveableObject();
    pickup->ResetItem();
    mover->StopMoving();
  }
}

TEST_F(MovementTest, AutomaticWalkToMidBridgeRunsWithoutBoundaryChecks) {
  world->protocol = MovementProtocol::InStasis;  // the game flow's camera glide
  const Vector3 from(0.5f, 0, Section(0).endPoint.z + 1);
  PlaceHero(from);
  // One frame lets physics settle the body, so the height read next is the one he walks at.
  Frames(1);
  const float y = HeroPosition().y;
  mover->MoveToMidBridge(0);
  EXPECT_EQ(mover->State, PlayerMovementState::Running);
  EXPECT_EQ(AnimState(), "RunningSword");
  const Vector3 destination = Section(0).endPoint + Vector3(0, 0, world->bridgeLength * 0.5f);
  // The height is the same at both ends, so this is the horizontal distance divided by the running
  // speed.
  const float seconds =
      glm::length(Vector3(destination.x, y, destination.z) - Vector3(from.x, y, from.z)) / tuning.speedRunning;
  EXPECT_NEAR(Math::DeltaAngle(mover->rotTransf->GetTransform().LocalEulerAngles().y, Math::YawOf(destination - from)),
              0, 1e-3f);

  // The cast drops the fraction, so arrival falls inside the next four frames. A walk of 100.4
  // frames is still under way after 98 and finished by 102.
  Frames(static_cast<long>(seconds * 60) - 2);
  EXPECT_EQ(mover->State, PlayerMovementState::Running) << "still on the way";
  EXPECT_LT(HeroPosition().z, destination.z);
  Frames(4);
  EXPECT_EQ(mover->State, PlayerMovementState::Idling);
  EXPECT_EQ(AnimState(), "IdlingSword");
  EXPECT_NEAR(HeroPosition().x, destination.x, 0.02f);
  EXPECT_NEAR(HeroPosition().z, destination.z, 0.02f);
  EXPECT_EQ(world->enterCount + world->exitCount, 0);
  EXPECT_TRUE(world->interstitials.empty());
}

TEST_F(MovementTest, StartLevelPlacesTheHeroHalfABridgeBeforeTheSection) {
  world->section = 1;
  // He is put off the axis and far from the start, so a StartLevel that left him in place would
  // fail.
  PlaceHero({3, 0, 40});
  hero->StartLevel();
  EXPECT_EQ(HeroPosition(), Vector3(Section(1).startPoint.x, 0, Section(1).startPoint.z - world->bridgeLength / 2));
  EXPECT_TRUE(hero->Moveable);
  EXPECT_EQ(AnimState(), "IdlingSword");
}

TEST_F(MovementTest, NoMoveBeyondTheLastSectionOrInStasis) {
  // The tests here use sections 0 to 2, so 3 is one past the last.
  world->section = 3;
  StepAt(10);
  EXPECT_EQ(mover->rb->velocity, Vector3(0));
  // Back to a valid section, so that the phase alone can be what holds him.
  world->section = 0;
  world->protocol = MovementProtocol::InStasis;
  StepAt(10);
  EXPECT_EQ(mover->rb->velocity, Vector3(0));
  EXPECT_EQ(mover->State, PlayerMovementState::Idling);
}

}  // namespace
}  // namespace hb
