#include "HeroFixture.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Layers.h"
#include "game/level/MoveableObject.h"
#include "game/player/AttackBuilder.h"
#include "game/player/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hb {
namespace {

using test::HeroTest;

// The hero on a stage with the Gameplay controls: the joystick under the drop button.
class DropButtonTest : public HeroTest {
 protected:
  DropButtonTest() {
    engine.AddSystem(std::make_unique<UiSystem>());
    world->protocol = MovementProtocol::InStage;
    Entity& canvas = ActiveScene().CreateEntity("Canvas");
    canvas.AddComponent<Canvas>();
    BuildJoystick(canvas, JoystickTuning(), false);
    button = &BuildDropButton(canvas, *pickup);
    PlaceHero({0, 0, 12});
    Frames(1);
  }

  MoveableObject& Object(const std::string& tag, const Vector3& position) {
    MoveableObject& mo = test::MakeMoveableObject(ActiveScene(), tag, position, {0.6f, 1, 0.6f});
    if (tag == "Girl") {
      Animator& anim = mo.GetEntity().AddComponent<Animator>();
      for (const char* state : {"Tied", "Carried"}) anim.AddState(state, [](Pose&, float) {});
      mo.girlAnim = &anim;
    }
    return mo;
  }
  // A finger down on the button's centre, slipping sideways, and up again;
  // true when the joystick took the press and walked the hero.
  bool TapButton() {
    const Vector2 centre{Canvas::kReferenceWidth - 200, 330 + 270};
    input->pointerHeld = true;
    input->pointer = Window(centre);
    Frames(1);
    input->pointer = Window(centre + Vector2(-60, 0));
    Frames(1);
    const bool walked = mover->State != PlayerMovementState::Idling;
    input->pointerHeld = false;
    Frames(1);
    return walked;
  }
  // Walks the hero along `angle` until he carries something, for at most three seconds.
  void WalkUntilCarrying(float angle) {
    for (int frame = 0; frame < 180 && !pickup->PickedUpObject; ++frame) {
      mover->TryMove(angle, 1);
      Frames(1);
    }
    mover->StopMoving();
  }

  Entity* button = nullptr;
};

TEST_F(DropButtonTest, ShowsOnlyWhileAWallIsCarriedAndATapSetsTheWallDown) {
  struct Case {
    const char* tag;
    bool shown;  // while carried; a tap drops exactly when it shows
  };
  for (const Case& c : {Case{"MoveableWall", true}, Case{"Girl", false}}) {
    SCOPED_TRACE(c.tag);
    EXPECT_FALSE(button->ActiveSelf()) << "empty-handed";
    MoveableObject& mo = Object(c.tag, HeroPosition() + Vector3(0, 0.5f, 2));
    WalkUntilCarrying(Math::kPi / 2);
    ASSERT_EQ(pickup->PickedUpObject.Get(), &mo);
    EXPECT_EQ(button->ActiveSelf(), c.shown);

    const Vector3 from = HeroPosition();
    EXPECT_EQ(TapButton(), !c.shown) << "a press on the button is the button's, not the joystick's";
    if (!c.shown) {
      EXPECT_EQ(pickup->PickedUpObject.Get(), &mo) << "the girl is never set down by the player";
      pickup->DropMoveableObject();
      EXPECT_EQ(pickup->PickedUpObject.Get(), &mo);
      pickup->ClearMoveableObject();
      continue;
    }
    EXPECT_FALSE(pickup->PickedUpObject);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(mo.GetEntity().Parent(), world->stageEnvironment.Get());
    EXPECT_NEAR(mo.Transf().Position().x, from.x, 1e-3f);
    EXPECT_NEAR(mo.Transf().Position().z, from.z + 1, 1e-3f) << "one unit ahead of the hero";
    EXPECT_EQ(mo.GetEntity().Layer(), Layers::Obstacle);
    EXPECT_TRUE(mo.collider->Enabled());
    PlaceHero({-4, 0, 6});  // away from the wall for the next case
    Frames(2);
  }
}

TEST_F(DropButtonTest, SpaceDropsTheWallOnlyWhereTheDesktopKeysAreOn) {
  for (const bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "keys on" : "keys off");
    MoveableObject& wall = Object("MoveableWall", HeroPosition() + Vector3(0, 0.5f, 5));
    pickup->PickUpMovebleObject(wall);
    pickup->dropKeyEnabled = keys;
    input->keys = {Key::Space};
    Frames(1);
    input->keys.clear();
    Frames(1);
    EXPECT_EQ(pickup->PickedUpObject.Get() == nullptr, keys);
    pickup->ClearMoveableObject();
    Frames(1);
  }
}

// Whatever he carries falls where he does, and after a revive he walks back
// and picks it up again: the rescue stage stays winnable.
TEST_F(DropButtonTest, WhatTheHeroCarriedWhenHeDiedCanBePickedUpAfterTheRevive) {
  for (const char* tag : {"Girl", "MoveableWall"}) {
    SCOPED_TRACE(tag);
    MoveableObject& mo = Object(tag, HeroPosition() + Vector3(0, 0.5f, 2));
    WalkUntilCarrying(Math::kPi / 2);
    ASSERT_EQ(pickup->PickedUpObject.Get(), &mo);
    const Vector3 fell = HeroPosition();

    hero->SetLives(2);
    hero->Die();
    EXPECT_FALSE(pickup->PickedUpObject);
    EXPECT_EQ(mo.GetEntity().Parent(), world->stageEnvironment.Get());
    EXPECT_NEAR(mo.Transf().Position().z, fell.z + 1, 1e-3f);
    EXPECT_TRUE(mo.collider->Enabled());
    if (mo.girlAnim) {
      EXPECT_EQ(mo.girlAnim->CurrentState(), "Tied");
    }

    Frames(60 * 4);  // revived after 3 s
    ASSERT_FALSE(hero->IsDead);
    EXPECT_FALSE(pickup->PickedUpObject) << "not taken up while he lay there";
    PlaceHero(fell - Vector3(0, 0, 1.5f));
    Frames(1);
    WalkUntilCarrying(Math::kPi / 2);
    EXPECT_EQ(pickup->PickedUpObject.Get(), &mo);
    EXPECT_EQ(button->ActiveSelf(), mo.girlAnim == nullptr);
    pickup->ClearMoveableObject();
    hero->StartLevel();
    PlaceHero({0, 0, 12});
    Frames(2);
  }
}

}  // namespace
}  // namespace hb
