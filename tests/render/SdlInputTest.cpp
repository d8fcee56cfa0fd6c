/*
 * Feeds hand-built SDL events to SdlInput::Handle and reads the outcome from the static Input
 * state, with no window or event queue. PointerSpace holds the window size in points and the
 * drawable size in pixels: mouse positions scale by their ratio, finger positions by the drawable
 * size. Input::BeginFrame between events stands for a new frame and clears press and release edges
 * while held state stays. The last test checks the key table by itself.
 */
#include "engine/window/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace hb {
namespace {

// A 540 x 960 point window on a screen of twice the pixel density.
const PointerSpace kSpace{540, 960, 1080, 1920};

// The device id in which tells a real mouse from SDL_TOUCH_MOUSEID, the id SDL gives to mouse
// events it makes from touches.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as 0..1 fractions of the window, not as points or pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL sets repeat to non-zero for key-downs made by holding a key. The scancode stays zero, so the
// mapping has to work from the keycode.
SDL_Event KeyEvent(bool down, SDL_Keycode key, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Input is static, so it is reset on both sides to keep held keys from reaching another test.
  SdlInputTest() { Input::Reset(); }
  ~SdlInputTest() override { Input::Reset(); }
  SdlInput input;
};

TEST_F(SdlInputTest, MouseMapsToDrawablePixels) {
  // 100 x 1080 / 540 = 200 and 200 x 1920 / 960 = 400.
  input.Handle(MouseButton(true, 100, 200), kSpace);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vector2(200, 400));
  Input::BeginFrame();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 110;
  move.motion.y = 210;
  // The motion event carries no button state, so the pointer stays held because of the earlier
  // press.
  input.Handle(move, kSpace);
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(Input::PointerPosition(), Vector2(220, 420));
  input.Handle(MouseButton(false, 110, 210), kSpace);
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndTouchMadeMouseEventsAreIgnored) {
  // 0.5 x 1080 = 540 and 0.25 x 1920 = 480.
  input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), kSpace);
  // SDL also reports the touch as a mouse click; it must not count twice.
  input.Handle(MouseButton(true, 270, 240, SDL_TOUCH_MOUSEID), kSpace);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vector2(540, 480));
  input.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kSpace);  // a second finger
  // Finger 7 still owns the pointer, so other ids may move without effect.
  input.Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), kSpace);
  EXPECT_EQ(Input::PointerPosition(), Vector2(540, 480));
  input.Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), kSpace);
  EXPECT_EQ(Input::PointerPosition(), Vector2(270, 960));
  Input::BeginFrame();
  input.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), kSpace);
  EXPECT_TRUE(Input::GetPointerUp());
  // The next press, by any finger, is the pointer again.
  Input::BeginFrame();
  // Finger 8 was not lifted, yet a new press takes the pointer: ownership ended with finger 7's
  // release.
  input.Handle(Finger(SDL_FINGERDOWN, 9, 0, 0), kSpace);
  EXPECT_TRUE(Input::GetPointerDown());
}

TEST_F(SdlInputTest, KeysIgnoreRepeatsAndFocusLossReleasesEverything) {
  input.Handle(KeyEvent(true, SDLK_w), kSpace);
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  Input::BeginFrame();
  // The edge from the first press was cleared by BeginFrame, and a repeat must not raise it again.
  input.Handle(KeyEvent(true, SDLK_w, 1), kSpace);
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
  input.Handle(MouseButton(true, 10, 10), kSpace);
  // A window without focus may not receive the key-up, so held keys and the pointer are let go
  // here.
  input.ReleaseAll();
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetPointer());
}

TEST(KeyFromSdlTest, MapsTheKeysTheGameUses) {
  // Several keycodes may share one Key, as both Enter keys do, and the system back key acts as
  // Escape. A code outside the mapping, here F1, gives Unknown.
  const std::pair<SDL_Keycode, Key> cases[] = {{SDLK_a, Key::A},
                                               {SDLK_z, Key::Z},
                                               {SDLK_0, Key::Num0},
                                               {SDLK_9, Key::Num9},
                                               {SDLK_UP, Key::Up},
                                               {SDLK_LEFT, Key::Left},
                                               {SDLK_SPACE, Key::Space},
                                               {SDLK_RETURN, Key::Enter},
                                               {SDLK_KP_ENTER, Key::Enter},
                                               {SDLK_ESCAPE, Key::Escape},
                                               {SDLK_AC_BACK, Key::Escape},
                                               {SDLK_BACKSPACE, Key::Backspace},
                                               {SDLK_TAB, Key::Tab},
                                               {SDLK_F3, Key::F3},
                                               {SDLK_F11, Key::F11},
                                               {SDLK_F1, Key::Unknown}};
  for (const auto& [code, key] : cases) EXPECT_EQ(KeyFromSdl(code), key) << SDL_GetKeyName(code);
}

}  // namespace
}  // namespace hb
