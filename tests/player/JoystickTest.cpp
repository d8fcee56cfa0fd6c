/*
 * Drives the joystick through held touches, keys and a controller stick, and checks the angle,
 * speed, velocity and facing that come out on the hero. Each touch helper sets the input and runs
 * one frame, so a drag takes two calls: the first press fixes the anchor and the second moves the
 * finger away from it. The tests also cover what must keep the joystick from taking a press:
 * interface elements under the finger and a hero who may not move.
 */
#include "HeroFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/player/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hb {
namespace {

using test::HeroTest;

constexpr float kPi = Math::kPi;

class JoystickTest : public HeroTest {
 protected:
  // The base constructor has already built the hero and run its two frames, so the canvas and
  // joystick get their first frame from a test's first input.
  JoystickTest() {
    engine.AddSystem(std::make_unique<UiSystem>());
    canvas = &ActiveScene().CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    joystick = &BuildJoystick(*canvas, JoystickTuning(), false);
  }

  // Calling this again without Lift continues the same press as a drag; it does not start a new
  // one.
  void Touch(const Vector2& canvasPoint) {
    input->pointerHeld = true;
    input->pointer = Window(canvasPoint);
    Frames(1);
  }
  // The frame after the release is what lets the joystick notice it and stop the hero. Tests lift
  // between cases so that the next touch sets a fresh anchor.
  void Lift() {
    input->pointerHeld = false;
    Frames(1);
  }
  Vector3 Velocity() const { return mover->rb->velocity; }
  // Ground contacts leave a trace of velocity on a standing body.
  bool Standing() const { return std::hypot(Velocity().x, Velocity().z) < 1e-3f; }
  // Yaw is read from the turning part of the hero, which the mover keeps apart from the body that
  // carries the velocity.
  float FacingYaw() const { return mover->rotTransf->GetTransform().LocalEulerAngles().y; }

  Entity* canvas = nullptr;
  Joystick* joystick = nullptr;
  const Vector2 anchor{540, 700};
};

TEST_F(JoystickTest, DeadZoneNeitherStartsNorStopsTheHero) {
  // The dead zone is a fifteenth of the radius, so the drags of 0.9 dead zones used here reach
  // 0.06 of the radius.
  const float deadZone = joystick->radius / 15;
  Touch(anchor);
  Touch(anchor + Vector2(deadZone * 0.9f, 0));
  EXPECT_TRUE(Standing()) << "a drag inside the dead zone does not start the hero";
  EXPECT_EQ(mover->State, PlayerMovementState::Idling);

  Touch(anchor + Vector2(0, joystick->radius));
  const Vector3 moving = Velocity();
  EXPECT_NEAR(moving.z, tuning.speed, 1e-4f);
  EXPECT_EQ(mover->State, PlayerMovementState::Walking);

  // The finger is still down here, so returning near the anchor must not count as letting go; only
  // Lift ends the walk.
  Touch(anchor + Vector2(deadZone * 0.9f, 0));
  EXPECT_NEAR(Velocity().x, moving.x, 1e-4f) << "back in the dead zone the previous velocity persists";
  EXPECT_NEAR(Velocity().z, moving.z, 1e-4f);
  EXPECT_EQ(mover->State, PlayerMovementState::Walking);

  Lift();
  EXPECT_EQ(Velocity(), Vector3(0));
  EXPECT_EQ(mover->State, PlayerMovementState::Idling);
}

TEST_F(JoystickTest, KnobStaysOnTheRimAndFullSpeedComesAtTwoThirds) {
  struct Case {
    Vector2 drag;  // from the anchor, canvas units
    Vector2 knob;
    float angle;
    float speed;
  };
  const float r = joystick->radius;
  // Speed is 1.5 times the drag over the radius, capped at 1: half a radius gives 0.75, two thirds
  // gives exactly 1. The diagonal drag has length sqrt(2)/3 of the radius, so about 0.707. The
  // knob follows the finger up to the rim, and longer drags keep their direction: 5 radii down
  // leaves it one radius down.
  const Case cases[] = {
      {{3 * r, 0}, {r, 0}, 0, 1},
      {{0, -5 * r}, {0, -r}, -kPi / 2, 1},
      {{0, r / 2}, {0, r / 2}, kPi / 2, 0.75f},
      {{-r / 3, -r / 3}, {-r / 3, -r / 3}, -3 * kPi / 4, std::sqrt(2.0f) / 3 * 1.5f},
      {{2 * r / 3, 0}, {2 * r / 3, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    Touch(anchor);
    Touch(anchor + c.drag);
    EXPECT_NEAR(joystick->joystickBtnTransf->anchoredPosition.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(joystick->joystickBtnTransf->anchoredPosition.y, c.knob.y, 1e-3f);
    EXPECT_NEAR(joystick->angle, c.angle, 1e-5f);
    EXPECT_NEAR(joystick->speedPercentage, c.speed, 1e-5f);
    const Vector3 expected = Vector3(std::cos(c.angle), 0, std::sin(c.angle)) * tuning.speed * c.speed;
    EXPECT_NEAR(Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(Velocity().z, expected.z, 1e-4f);
    // Yaw runs clockwise from +z while the stick angle runs counter-clockwise from +x, hence 90
    // minus the angle: pushing right gives 90, pushing up gives 0. DeltaAngle compares around the
    // circle, so 225 and -135 count as equal.
    EXPECT_NEAR(Math::DeltaAngle(FacingYaw(), 90 - c.angle * Math::kRad2Deg), 0, 1e-3f) << "faces its velocity";
    Lift();
  }
}

TEST_F(JoystickTest, GraphicShowsAtTheTouchAndNeverTakesTouches) {
  std::vector<Image*> images;
  // The flag includes inactive children; the graphic is hidden until a touch, so its images would
  // otherwise be missed.
  joystick->GetEntity().GetComponentsInChildren(images, true);
  ASSERT_EQ(images.size(), 2u);
  for (const Image* image : images) EXPECT_FALSE(image->raycastTarget) << image->GetEntity().Path();

  EXPECT_FALSE(joystick->joystickUIObj->ActiveSelf());
  Touch(anchor);
  EXPECT_TRUE(joystick->joystickUIObj->ActiveSelf());
  EXPECT_NEAR(glm::length(joystick->joystickUITransf->Position() - anchor), 0, 1e-3f);
  Lift();
  EXPECT_FALSE(joystick->joystickUIObj->ActiveSelf());
  EXPECT_EQ(joystick->joystickBtnTransf->anchoredPosition, Vector2(0));

  world->recording = true;
  Touch(anchor);
  EXPECT_TRUE(joystick->pressed);
  EXPECT_FALSE(joystick->joystickUIObj->ActiveSelf()) << "recording keeps the graphic hidden";
}

TEST_F(JoystickTest, TouchOnTheInterfaceNeverReachesTheJoystick) {
  Entity& button = ActiveScene().CreateEntity("Button", canvas);
  RectTransform& rect = button.AddComponent<RectTransform>();
  rect.SetAnchor({0, 0});
  rect.sizeDelta = {200, 200};
  rect.SetPosition(anchor);
  button.AddComponent<Image>();

  Touch(anchor);
  // The finger slides by a full radius, enough for full speed, yet the press began on the button
  // and must stay with it.
  Touch(anchor + Vector2(0, joystick->radius));
  EXPECT_FALSE(joystick->pressed);
  EXPECT_TRUE(Standing());
  Lift();

  // The button is 200 units high, so a point 400 above its position is clear of it. The Lift
  // before makes this a new press.
  Touch(anchor + Vector2(0, 400));  // beside the button
  EXPECT_TRUE(joystick->pressed);
}

TEST_F(JoystickTest, IgnoredWhileTheHeroMayNotMove) {
  // Each call drags a full radius, which would move a free hero. The caller clears one obstacle
  // before setting the next, so each case tests a single reason.
  const auto blocked = [this](const char* why) {
    SCOPED_TRACE(why);
    Touch(anchor);
    Touch(anchor + Vector2(0, joystick->radius));
    EXPECT_FALSE(joystick->pressed);
    EXPECT_TRUE(Standing());
    Lift();
  };
  world->protocol = MovementProtocol::InStasis;
  blocked("in stasis");
  world->protocol = MovementProtocol::InBridge;
  hero->Moveable = false;
  blocked("not moveable");
  hero->Moveable = true;
  hero->IsDead = true;
  blocked("dead");
}

TEST_F(JoystickTest, KeysPushAtFullDeflection) {
  struct Case {
    std::set<Key> keys;
    bool developerKeys;
    float angle;  // NAN: the hero does not move
  };
  // Opposite keys cancel out. The arrows work whether or not the developer keys are on, while the
  // letters steer only when letterKeys is set.
  const Case cases[] = {
      {{Key::Up}, false, kPi / 2},
      {{Key::Right}, false, 0},
      {{Key::Left, Key::Up}, false, 3 * kPi / 4},
      {{Key::Down}, true, -kPi / 2},
      {{Key::S, Key::D}, false, -kPi / 4},
      {{Key::W}, true, NAN},  // the letters belong to the developer keys
      {{Key::Left, Key::Right}, false, NAN},
  };
  for (const Case& c : cases) {
    // The case number comes from pointer arithmetic, which works only because the loop binds `c`
    // by reference into the array.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    joystick->letterKeys = !c.developerKeys;
    input->keys = c.keys;
    Frames(1);
    if (std::isnan(c.angle)) {
      EXPECT_TRUE(Standing());
      EXPECT_EQ(mover->State, PlayerMovementState::Idling);
    } else {
      EXPECT_NEAR(joystick->angle, c.angle, 1e-5f);
      // Two keys together give no extra speed: Left and Up move at tuning.speed along the
      // diagonal, about 0.707 of it on each axis.
      EXPECT_EQ(joystick->speedPercentage, 1);
      EXPECT_NEAR(Velocity().x, std::cos(c.angle) * tuning.speed, 1e-4f);
      EXPECT_NEAR(Velocity().z, std::sin(c.angle) * tuning.speed, 1e-4f);
      EXPECT_NEAR(Math::DeltaAngle(FacingYaw(), 90 - c.angle * Math::kRad2Deg), 0, 1e-3f);
      EXPECT_EQ(mover->State, PlayerMovementState::Walking);
    }
    input->keys.clear();
    Frames(1);
    EXPECT_TRUE(Standing()) << "letting go stops the hero";
  }
}

TEST_F(JoystickTest, KeysMoveTheHeroAlongTheBridge) {
  input->keys = {Key::Up};
  const float z0 = HeroPosition().z;
  Frames(60);
  EXPECT_NEAR(HeroPosition().z - z0, tuning.speed, 0.15f) << "one second at walking speed";
  EXPECT_NEAR(HeroPosition().x, 0, 1e-3f);
}

// A game controller's stick steers like a thumb: its direction is the angle,
// its deflection the speed (full from two thirds), and the keys win over it.
TEST_F(JoystickTest, AGameControllersStickMovesTheHeroByHowFarItIsPushed) {
  input->stick = {0, 1};
  const float z0 = HeroPosition().z;
  Frames(60);
  EXPECT_NEAR(HeroPosition().z - z0, tuning.speed, 0.15f) << "one second at walking speed";
  EXPECT_NEAR(joystick->angle, kPi / 2, 1e-5f);

  input->stick = {0.3f, 0};
  Frames(1);
  EXPECT_NEAR(joystick->angle, 0, 1e-5f);
  // 0.3 of full deflection times 1.5 gives 0.45, the same scale as a thumb's drag.
  EXPECT_NEAR(joystick->speedPercentage, 0.45f, 1e-5f);
  EXPECT_NEAR(Velocity().x, 0.45f * tuning.speed, 1e-3f);

  // The stick is still pushed right, so an angle of pi shows that the key replaces it and is not
  // added to it.
  input->keys = {Key::Left};
  Frames(1);
  EXPECT_NEAR(joystick->angle, kPi, 1e-5f);
  input->keys.clear();
  input->stick = {0, 0};
  Frames(1);
  EXPECT_TRUE(Standing()) << "the stick at rest stops the hero";
}

}  // namespace
}  // namespace hb
