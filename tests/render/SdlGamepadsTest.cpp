/*
 * Checks the path from a game controller to Input: raw axis values become a stick vector, and SDL
 * events passed to SdlGamepads become stick and key state. The first test is a plain table; the
 * second attaches a virtual controller. Its steps set the virtual state, call Input::BeginFrame to
 * drop old edges, then Pump to deliver the change.
 */
#include "engine/window/SdlGamepads.h"

#include "engine/platform/Input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace hb {
namespace {

TEST(SdlGamepadsTest, TheStickHasADeadZoneAndReachesFullDeflection) {
  struct Case {
    int16_t x, y;
    Vector2 stick;
  };
  // The dead zone is 0.2 of full deflection and the remainder is rescaled to 0..1, so the stick
  // doesn't jump at the edge. {5000, -3000} has length 5831, about 0.18 of 32767, and gives zero.
  const Case cases[] = {
      {0, 0, {0, 0}},
      {5000, -3000, {0, 0}},                // inside the dead zone
      {32767, 0, {1, 0}},                   // full right
      {0, -32768, {0, 1}},                  // SDL's y is down: pushed up
      {0, 16384, {0, -0.375f}},             // half way down: (0.5 - 0.2) / 0.8
      {32767, 32767, {0.7071f, -0.7071f}},  // a corner is clamped to the rim
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const Vector2 stick = SdlGamepads::StickFromAxes(c.x, c.y);
    EXPECT_NEAR(stick.x, c.stick.x, 1e-3f);
    EXPECT_NEAR(stick.y, c.stick.y, 1e-3f);
  }
}

// A pad plugged in while the game runs, pushed, pressed and pulled out again:
// SDL's virtual controller stands in for the hardware.
class SdlGamepadsHotPlugTest : public ::testing::Test {
 protected:
  SdlGamepadsHotPlugTest() { Input::Reset(); }
  ~SdlGamepadsHotPlugTest() override {
    pads.Stop();
    Input::Reset();
  }

  // SDL applies virtual axis and button values in SDL_JoystickUpdate, so it must run before the
  // queue is drained.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) pads.Handle(event);
  }

  SdlGamepads pads;
};

TEST_F(SdlGamepadsHotPlugTest, APadPluggedInAtAnyTimeDrivesTheStickAndTheButtons) {
  // Started before the pad exists, so the pad has to arrive through an event.
  ASSERT_TRUE(pads.Start());
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With the full controller counts, the SDL_CONTROLLER_ constants serve directly as axis and
  // button indices below.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  Pump();
  ASSERT_EQ(pads.Connected(), 1);

  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  Input::BeginFrame();
  Pump();
  EXPECT_NEAR(Input::Stick().y, 1, 1e-3f);
  EXPECT_TRUE(Input::GetKeyDown(Key::GamepadSouth));

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  Input::BeginFrame();
  Pump();
  EXPECT_FALSE(Input::GetKey(Key::GamepadSouth));
  EXPECT_TRUE(Input::GetKeyDown(Key::GamepadStart));

  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  // The removal event must release what the pad still held: the stick and Start were never let go.
  Pump();
  EXPECT_EQ(pads.Connected(), 0);
  EXPECT_EQ(Input::Stick(), Vector2(0, 0)) << "a pad pulled out leaves nothing pushed";
  EXPECT_FALSE(Input::GetKey(Key::GamepadStart));
}

}  // namespace
}  // namespace hb
