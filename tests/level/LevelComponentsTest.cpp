/*
 * Drives level components in a scene of the test engine: objects turning with the game clock, a
 * bridge whose walls and trigger are switched, and a girl who is carried and tied. The tests build
 * their entities by hand, set the public fields of the component directly, call it or run frames,
 * and read the result from transforms, active flags, the animator or the log.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "game/level/Bridge.h"
#include "game/level/MoveableObject.h"
#include "game/level/RotatingObject.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using LevelComponents = test::EngineTest;

TEST_F(LevelComponents, RotatingObjectFollowsTheGameClockNotItsAuthoredAngle) {
  Entity& spinner = ActiveScene().CreateEntity("Spinner");
  spinner.GetTransform().SetEulerAngles({10, 45, 0});
  RotatingObject& rotating = spinner.AddComponent<RotatingObject>();
  rotating.axis = RotatingObject::Axis::Y;
  rotating.rotationSpeed = 90;
  Entity& back = ActiveScene().CreateEntity("Back");
  back.GetTransform().SetEulerAngles({0, 0, 30});
  RotatingObject& backwards = back.AddComponent<RotatingObject>();
  backwards.axis = RotatingObject::Axis::X;
  backwards.rotationSpeed = 10;
  backwards.clockwise = false;

  Frames(120);
  // The expected angles are worked out from the clock itself, so a small offset from two seconds
  // does not matter.
  const float seconds = static_cast<float>(Time::GameTime());
  ASSERT_NEAR(seconds, 2, 0.05f);
  const Vector3 eulers = spinner.GetTransform().EulerAngles();
  EXPECT_NEAR(eulers.x, 10, 0.01f);
  // The authored 45 is replaced, not added to: after two seconds y is near 90 * 2 = 180, not 225.
  // The x angle, which is not the turning axis, keeps its 10.
  EXPECT_NEAR(eulers.y, Math::Repeat360(90 * seconds), 0.01f);
  EXPECT_NEAR(eulers.z, 0, 0.01f);
  // The authored angle is still remembered here, although it plays no part in the turning.
  EXPECT_NEAR(rotating.startRot.y, 45, 0.01f);
  // Turning anticlockwise makes the angle negative, and rot is not wrapped to 0..360: after two
  // seconds it is near -20, not 340.
  EXPECT_NEAR(backwards.rot, -10 * seconds, 0.01f);
  EXPECT_NEAR(back.GetTransform().EulerAngles().z, 30, 0.01f);
}

TEST_F(LevelComponents, BridgeTogglesItsEndWallsAndTrigger) {
  Entity& root = ActiveScene().CreateEntity("Bridge");
  Bridge& bridge = root.AddComponent<Bridge>();
  Entity& south = ActiveScene().CreateEntity("ColliderS", &root);
  Entity& north = ActiveScene().CreateEntity("ColliderN", &root);
  Entity& trigger = ActiveScene().CreateEntity("Trigger", &root);
  // Both walls start inactive, so switching one on shows that the other was left alone.
  south.SetActive(false);
  north.SetActive(false);
  bridge.colliderS = &south;
  bridge.colliderN = &north;
  bridge.colliderTrigger = &trigger;

  // Index 1 is the north wall and index 0 the south wall.
  bridge.ToggleCollider(1, true);
  EXPECT_TRUE(north.ActiveSelf());
  EXPECT_FALSE(south.ActiveSelf());
  bridge.ToggleCollider(0, true);
  bridge.ToggleCollider(1, false);
  EXPECT_TRUE(south.ActiveSelf());
  EXPECT_FALSE(north.ActiveSelf());
  LogCapture log;
  bridge.ToggleCollider(2, true);
  EXPECT_TRUE(log.Contains("no end wall 2"));
  bridge.ToggleTrigger(false);
  EXPECT_FALSE(trigger.ActiveSelf());
}

TEST_F(LevelComponents, TheGirlIsCarriedAndTiedUp) {
  Entity& girlObj = ActiveScene().CreateEntity("Girl");
  MoveableObject& girl = girlObj.AddComponent<MoveableObject>();
  Animator& anim = girlObj.AddComponent<Animator>();
  // The poses do nothing, because the test compares state names alone.
  for (const char* state : {"Tied", "Carried"}) anim.AddState(state, [](Pose&, float) {});
  Entity& help = ActiveScene().CreateEntity("HelpMe", &girlObj);
  Component& collider = girlObj.AddComponent<Animator>();  // any component stands in for the volume
  girl.girlAnim = &anim;
  girl.helpMeParticleObj = &help;
  girl.collider = &collider;
  girl.holdingEulers = {0, 90, 0};

  girl.GetCarried();
  EXPECT_EQ(anim.CurrentState(), "Carried");
  EXPECT_FALSE(help.ActiveSelf());
  girl.GetTied();
  EXPECT_EQ(anim.CurrentState(), "Tied");
  girl.ToggleCollider(false);
  EXPECT_FALSE(collider.Enabled());
  // A yaw of 90 degrees turns forward onto right, so the dot product of the two unit vectors is 1.
  EXPECT_NEAR(glm::dot(girl.HoldingRotation() * kForward, kRight), 1, 1e-5f);

  // The optional fields stay unset here. There is nothing to compare: the test passes if the three
  // calls return.
  MoveableObject& wall = ActiveScene().CreateEntity("Wall").AddComponent<MoveableObject>();
  wall.GetCarried();  // no animation player, no effect: nothing to do
  wall.GetTied();
  wall.ToggleHintParticle(true);
}

}  // namespace
}  // namespace hb
