/*
 * Drives taps and drags through the interface and checks which button reacts and whether the game
 * may use the press. The fixture places one button and a probe in the scene; each test feeds
 * pointer states frame by frame, then compares the click counters with the probe's counts. A press
 * that an element takes is marked consumed before the probe's Update runs, so a touch ends up with
 * the interface or with the game, not both. Positions are window pixels with y growing downwards,
 * while element sizes are canvas units, two to a pixel.
 */
#include "UiTestSupport.h"

#include <stdexcept>

namespace hb::test {
namespace {

// What a game control (the joystick) sees of the pointer in Update.
class PointerProbe : public Component {
 public:
  // GetPointerDown is true only in the frame the press begins, so holding the pointer does not
  // count again. freeDowns is the share of presses that the interface left to the game.
  void Update() override {
    if (Input::GetPointerDown()) {
      ++downs;
      if (!Input::PointerConsumed()) ++freeDowns;
    }
  }
  int downs = 0;
  int freeDowns = 0;
};

// A canvas with one 200 x 100 button in the middle of the 540 x 960 window:
// window pixels x 220..320, y 455..505.
class InteractionTest : public UiTest {
 protected:
  // Members are initialised in the order they are declared, not as listed here: canvas has to stay
  // declared before button, which is built on it.
  InteractionTest()
      : canvas(MakeCanvas()),
        button(ButtonElement(canvas, "Play", {0, 0}, {200, 100}, clicks)),
        probe(ActiveScene().CreateEntity("Game").AddComponent<PointerProbe>()) {}

  const Vector2 onButton{270, 480};
  const Vector2 offButton{270, 700};
  Entity& canvas;
  int clicks = 0;
  Button& button;
  PointerProbe& probe;
};

TEST_F(InteractionTest, ATapOnAButtonClicksItAndTheGameNeverSeesThePress) {
  PointerFrame(true, onButton);
  EXPECT_TRUE(Input::PointerConsumed());
  EXPECT_EQ(clicks, 0);  // a press alone is not a tap
  PointerFrame(true, onButton);
  PointerFrame(false, onButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe.downs, 1);
  EXPECT_EQ(probe.freeDowns, 0);

  // A press beside the interface is the game's.
  Tap(offButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe.freeDowns, 1);
}

TEST_F(InteractionTest, OnlyDownAndUpOnTheSameButtonIsATap) {
  int otherClicks = 0;
  ButtonElement(canvas, "Shop", {0, -300}, {200, 100}, otherClicks);  // window y 605..655
  const Vector2 onShop{270, 630};

  struct Case {
    const char* name;
    Vector2 down, up;
    int play, shop;
  };
  const Case cases[] = {
      {"down on, up beside", onButton, offButton, 0, 0},
      {"down beside, up on", offButton, onButton, 0, 0},
      {"down on one, up on another", onButton, onShop, 0, 0},
      {"dragged off and back", onButton, onButton, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = otherClicks = 0;
    PointerFrame(true, c.down);
    // Every case passes through a frame off both buttons, so only the targets of the press and the
    // release can make the difference, not the path between them.
    PointerFrame(true, offButton);
    PointerFrame(false, c.up);
    EXPECT_EQ(clicks, c.play);
    EXPECT_EQ(otherClicks, c.shop);
  }

  // Down and up inside one frame (a quick click between two reads) still counts.
  clicks = 0;
  feed.pending = {{true, onButton}, {false, onButton}};
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, WhatLiesOnTopDecidesWhoGetsTheTouch) {
  // A panel drawn after the button, covering it.
  Entity& cover = ImageElement(canvas, "Cover", {0, 0}, {400, 400}, Vector4(0, 0, 0, 0));
  Tap(onButton);
  EXPECT_EQ(clicks, 0) << "a transparent raycast target still blocks";
  EXPECT_EQ(probe.freeDowns, 0);

  cover.GetComponent<Image>()->raycastTarget = false;
  Tap(onButton);
  EXPECT_EQ(clicks, 1);

  cover.GetComponent<Image>()->raycastTarget = true;
  auto& group = cover.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  Tap(onButton);
  EXPECT_EQ(clicks, 2) << "a group that blocks nothing lets touches through";

  // The same on the button's side: nothing under the group takes touches, so the game gets it.
  group.blocksRaycasts = true;
  cover.SetActive(false);
  // The cover is inactive by now, so the button's own group is the only thing that keeps it from
  // being hit. The press then finds no target, and freeDowns rises for the first time in this
  // test.
  button.GetEntity().AddComponent<CanvasGroup>().blocksRaycasts = false;
  Tap(onButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(probe.freeDowns, 1);
}

TEST_F(InteractionTest, AHigherSortOrderCanvasIsOnTop) {
  int overlayClicks = 0;
  Entity& overlay = MakeCanvas("Overlay", 5);
  ButtonElement(overlay, "Ok", {0, 0}, {100, 100}, overlayClicks);
  // Enabled later but sorted below both.
  Entity& background = MakeCanvas("Background", -1);
  // Fills the whole window (1080 x 1920 units at half scale is 540 x 960 pixels), so it would take
  // every tap if the latest canvas won instead of the highest sort order.
  ImageElement(background, "Backdrop", {0, 0}, {1080, 1920});

  Tap(onButton);
  EXPECT_EQ(overlayClicks, 1);
  EXPECT_EQ(clicks, 0);
  // Now below the backdrop as well. The new order counts from the next tap, without making the
  // canvas again.
  overlay.GetComponent<Canvas>()->sortOrder = -5;
  Tap(onButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, AButtonThatIsNotInteractableTakesTheTouchButDoesNotReact) {
  button.interactable = false;
  Tap(onButton);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(probe.freeDowns, 0);

  button.interactable = true;
  // The group sits on the canvas, an ancestor: the button's own flag is true again, yet
  // IsInteractable also asks the groups above it.
  auto& group = canvas.AddComponent<CanvasGroup>();
  group.interactable = false;
  EXPECT_FALSE(button.IsInteractable());
  Tap(onButton);
  EXPECT_EQ(clicks, 0);

  group.SetEnabled(false);  // a disabled group has no say
  Tap(onButton);
  EXPECT_EQ(clicks, 1);

  // Switched off between down and up: no tap.
  PointerFrame(true, onButton);
  button.interactable = false;
  PointerFrame(false, onButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, AHeldButtonLooksPressedOnlyWhileTheFingerIsOnIt) {
  const auto imageQuad = [&] { return IndexedBounds(ui.DrawList(), 0, 6); };
  const auto imageColor = [&] { return ui.DrawList().vertices[0].color; };
  // A green of 0.5 tells a tint that multiplies the image's colour from one that replaces it. The
  // button is the only thing drawn, so its image is the first quad in the list.
  button.GetComponent<Image>()->color = Vector4(1, 0.5f, 1, 1);
  Frames(1);
  const UiRect normal = imageQuad();

  PointerFrame(true, onButton);
  EXPECT_TRUE(button.IsPressed());
  const UiRect pressed = imageQuad();
  EXPECT_NEAR(pressed.Width(), normal.Width() * button.pressedScale, 1e-3f);
  EXPECT_NEAR(pressed.Height(), normal.Height() * button.pressedScale, 1e-3f);
  EXPECT_NEAR(pressed.Center().x, normal.Center().x, 1e-3f);
  EXPECT_NEAR(imageColor().y, 0.5f * button.pressedTint.y, 1e-5f);

  PointerFrame(true, offButton);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_NEAR(imageQuad().Width(), normal.Width(), 1e-3f);
  EXPECT_NEAR(imageColor().y, 0.5f, 1e-5f);

  PointerFrame(true, onButton);
  EXPECT_TRUE(button.IsPressed());
  PointerFrame(false, onButton);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_NEAR(imageQuad().Width(), normal.Width(), 1e-3f);
  EXPECT_EQ(clicks, 1);

  // Near the edge, outside the shrunk drawing but on the button: it stays pressed.
  const Vector2 nearEdge{221, 480};
  // The button's left edge is at x 220, so x 221 lies within the full rect but outside the shrunk
  // one. Testing touches against the drawn size would release the button in the frame after the
  // press; several frames are needed to see that.
  for (int frame = 0; frame < 3; ++frame) {
    PointerFrame(true, nearEdge);
    EXPECT_TRUE(button.IsPressed()) << frame;
  }
  PointerFrame(false, nearEdge);
  EXPECT_EQ(clicks, 2);

  button.interactable = false;
  Frames(1);
  EXPECT_NEAR(imageColor().y, 0.5f * button.disabledTint.y, 1e-5f);
}

TEST_F(InteractionTest, ScriptsTapButtonsByPathThroughTheSameChecks) {
  LogCapture log;
  EXPECT_EQ(button.GetEntity().Path(), "Canvas/Play");
  EXPECT_TRUE(ui.TapButton("Canvas/Play"));
  EXPECT_EQ(clicks, 1);

  EXPECT_FALSE(ui.TapButton("Canvas/Missing"));
  EXPECT_TRUE(log.Contains("Cannot tap 'Canvas/Missing': no such entity"));

  // Covers only 25 x 25 pixels in the middle of the button, which is enough to refuse the tap
  // though most of the button is free.
  ImageElement(canvas, "Cover", {0, 0}, {50, 50});
  EXPECT_FALSE(ui.TapButton("Canvas/Play"));
  EXPECT_TRUE(log.Contains("covered by 'Canvas/Cover'"));

  // The cover is still there, so this also shows that a button which is both covered and switched
  // off is reported as not interactable.
  button.interactable = false;
  EXPECT_FALSE(ui.TapButton("Canvas/Play"));
  EXPECT_TRUE(log.Contains("not interactable"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, ListenersMayFailOrDestroyTheirButton) {
  LogCapture log;
  int later = 0;
  button.onClick.AddListener([] { throw std::runtime_error("no coins"); });
  button.onClick.AddListener([&] { ++later; });
  Tap(onButton);
  EXPECT_TRUE(log.Contains("Button 'Canvas/Play' failed: no coins"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(later, 1) << "one failing listener does not stop the others";

  button.onClick.RemoveAllListeners();
  // The button goes away while its own click is being handled. The fixture's button reference must
  // not be used after this tap, which is why the checks below look the entity up by path.
  button.onClick.AddListener([&] { DestroyImmediate(button.GetEntity()); });
  Tap(onButton);
  Frames(2);
  EXPECT_EQ(ActiveScene().Find("Canvas/Play"), nullptr);
  Tap(onButton);
  EXPECT_EQ(probe.freeDowns, 1);  // nothing is left there to take the touch
}

}  // namespace
}  // namespace hb::test
