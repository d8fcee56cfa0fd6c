/*
 * Checks how an Animator poses a child part by name, through states that each write offsets into a
 * Pose. The fixture builds a figure with one arm and three states: one that writes nothing, one
 * that turns the arm over time and one that lifts it. Tests play a state, step frames and read the
 * arm's transform. The expected values count 60 frames to a second.
 */
#include "engine/animation/Animator.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hb {
namespace {

class AnimatorTest : public test::EngineTest {
 protected:
  AnimatorTest() {
    figure = &ActiveScene().CreateEntity("Figure");
    arm = &ActiveScene().CreateEntity("Arm", figure);
    // A rest placement away from zero, so that a state which replaced the position instead of
    // adding to it would show.
    arm->GetTransform().SetLocalPosition({0.5f, 1, 0});
    animator = &figure->AddComponent<Animator>();
    animator->crossFadeSeconds = 0.5f;
    animator->AddState("Idle", [](Pose&, float) {});
    animator->AddState("Wave", [](Pose& pose, float t) { pose.Rotate("Arm", {0, 0, 90 * std::min(t, 1.0f)}); });
    animator->AddState("Lift", [](Pose& pose, float) { pose.Move("Arm", {0, 1, 0}); });
  }
  float ArmRoll() const { return arm->GetTransform().LocalEulerAngles().z; }

  Entity* figure;
  Entity* arm;
  Animator* animator;
};

TEST_F(AnimatorTest, StateMovesPartsOverTheirRestPlacement) {
  animator->Play("Lift");
  Frames(1);
  EXPECT_EQ(arm->GetTransform().LocalPosition(), Vector3(0.5f, 2, 0));
  Frames(30);
  EXPECT_EQ(arm->GetTransform().LocalPosition(), Vector3(0.5f, 2, 0)) << "offsets do not accumulate";
  EXPECT_EQ(animator->CurrentState(), "Lift");
}

TEST_F(AnimatorTest, ChangeCrossFadesAndPartsLeftAloneReturnToRest) {
  animator->Play("Lift");
  Frames(1);
  animator->Play("Idle");
  Frames(15);  // a quarter second into a half-second fade
  const float y = arm->GetTransform().LocalPosition().y;
  // Halfway through the fade the height should be near 1.5, between the lifted 2 and the rest 1;
  // the wide bounds leave the fade's curve open.
  EXPECT_GT(y, 1.2f);
  EXPECT_LT(y, 1.8f);
  Frames(30);
  EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1, 1e-5);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateKeepsItsTimeAndRestartBeginsAgain) {
  animator->Play("Wave");
  Frames(30);
  animator->Play("Wave");
  Frames(1);
  // 31 frames at 90 degrees a second give 46.5 degrees. Had the second Play begun the state again,
  // the roll would be about 1.5.
  EXPECT_NEAR(ArmRoll(), 90 * 31 / 60.0f, 0.5f);
  animator->Restart("Wave");
  EXPECT_FLOAT_EQ(animator->StateTime(), 0);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedOnceAndIgnored) {
  LogCapture log;
  animator->Play("Wave");
  animator->Play("Dance");
  animator->Play("Dance");
  EXPECT_EQ(log.Count("has no state 'Dance'"), 1);
  // The unknown name must leave the state that was playing in place.
  EXPECT_EQ(animator->CurrentState(), "Wave");
}

}  // namespace
}  // namespace hb
