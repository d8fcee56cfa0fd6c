/*
 * Steps the UI animations frame by frame and checks them against times worked out at 60 frames a
 * second. The tests put elements on the fixture's canvas, start an animation, and read back a
 * scale, an alpha or whether a tap gets through. Exact frame counts matter, because several checks
 * sit on the last frame before a change and on the frame of the change itself.
 */
#include "PopupTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/popups/PopupPrefabs.h"
#include "game/ui/AnimatedUI.h"
#include "game/ui/FadingSceneTransition.h"
#include "game/ui/PopupKit.h"
#include "game/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace hb::test {
namespace {

class AnimationTest : public PopupTest {
 protected:
  Entity& Element(const std::string& name) {
    return PopupKit::AddRect(*canvas, name, {0.5f, 0.5f}, {0, 0}, {200, 200}).GetEntity();
  }
  static float ScaleOf(const Entity& entity) { return entity.GetTransform().LocalScale().x; }
};

TEST_F(AnimationTest, FadeBlocksTapsThroughoutAndSwitchesWhileBlack) {
  Entity& menu = Element("Play");
  menu.AddComponent<Image>();
  int taps = 0;
  menu.AddComponent<Button>().onClick.AddListener([&] { ++taps; });
  Entity& top = ActiveScene().CreateEntity("FadeCanvas");
  top.AddComponent<Canvas>().sortOrder = kFadeCanvasOrder;
  FadingSceneTransition& fade = BuildFadingSceneTransition(top);
  LogCapture quiet;

  // Neither starting value can come from a real switch, so a callback that is not run fails the
  // checks below.
  float alphaAtSwitch = -1;
  long switchFrame = -1;
  const long start = Time::FrameCount();
  fade.FadeInAndOut([&] {
    alphaAtSwitch = fade.blackScreenImg->color.w;
    switchFrame = Time::FrameCount() - start;
  });
  // No frame has run yet: taps are blocked from the call on, before any black can be seen.
  EXPECT_FALSE(ui.TapButton("Canvas/Play"));
  Frames(30);
  // Half of the one-second fade-in gives 127.5 of 255, cut down to 127, so alpha moves in whole
  // steps of 1/255.
  EXPECT_FLOAT_EQ(fade.blackScreenImg->color.w, 127.0f / 255);
  EXPECT_FALSE(ui.TapButton("Canvas/Play"));
  Frames(89);
  EXPECT_EQ(alphaAtSwitch, 1);
  // The switch falls on frame 60, the end of the fade-in. This check itself runs at frame 119, one
  // short of the end.
  EXPECT_EQ(switchFrame, 60);
  EXPECT_GT(fade.blackScreenImg->color.w, 0);
  EXPECT_FALSE(ui.TapButton("Canvas/Play"));
  EXPECT_EQ(taps, 0);
  Frames(1);  // two seconds in all
  EXPECT_EQ(fade.blackScreenImg->color.w, 0);
  EXPECT_TRUE(ui.TapButton("Canvas/Play"));
  EXPECT_EQ(taps, 1);
}

TEST_F(AnimationTest, Tween2GrowsInThenPulsesAndResetsWhenDisabled) {
  Entity& element = Element("Badge");
  element.GetTransform().SetLocalScale(Vector3(0));
  Tween2& pulse = element.AddComponent<Tween2>();
  pulse.scale1 = 0.9f;
  pulse.scale2 = 1.1f;
  pulse.T = 0.5f;
  pulse.hasEntry = true;

  // A frame later it grows at omega x deviation x 3 per second and reaches the
  // mean in mean / (omega x deviation x 3) seconds.
  const double ramp = 1.0 / (2 * std::numbers::pi / 0.5 * 0.1 * 3);
  std::vector<float> growing;
  // The cap of 100 frames ends the loop if the scale does not reach the mean.
  while (growing.size() < 100 && (growing.empty() || growing.back() < 1)) {
    Frames(1);
    growing.push_back(ScaleOf(element));
  }
  EXPECT_TRUE(std::is_sorted(growing.begin(), growing.end()));
  // Omega is about 12.57, so it grows 3.77 a second and needs about 0.265 s, or 15.9 frames.
  EXPECT_NEAR(static_cast<double>(growing.size()), ramp * 60, 1.5);

  float low = 10, high = 0;
  int upCrossings = 0;
  float previous = ScaleOf(element);
  for (int frame = 0; frame < 120; ++frame) {  // four periods
    Frames(1);
    const float scale = ScaleOf(element);
    low = std::min(low, scale);
    high = std::max(high, scale);
    if (previous < 1 && scale >= 1) ++upCrossings;
    previous = scale;
  }
  EXPECT_NEAR(low, 0.9f, 0.005f);
  EXPECT_NEAR(high, 1.1f, 0.005f);
  // A crossing may fall just inside or outside the 120 frames, hence the margin of one.
  EXPECT_NEAR(upCrossings, 4, 1);

  element.SetActive(false);
  EXPECT_EQ(ScaleOf(element), 0);
  element.SetActive(true);
  Frames(3);
  EXPECT_GT(ScaleOf(element), 0);
  // After three frames at about 0.063 each it is far below the pulse's lower end, so the entry has
  // started over from 0.
  EXPECT_LT(ScaleOf(element), 0.9f);
}

TEST_F(AnimationTest, Tween2WithExitShrinksAwayAfterItsCycles) {
  Entity& element = Element("Hint");
  Tween2& pulse = element.AddComponent<Tween2>();
  pulse.scale1 = 0.8f;
  pulse.scale2 = 1.2f;
  pulse.T = 0.4f;
  pulse.hasExit = true;
  pulse.cycles = 2;
  // One frame, 2.5 periods of pulse, then the shrink (about 0.11 s).
  Seconds(1.0);
  // The pulse lasts 2.5 x 0.4 = 1 s plus the first frame, so the shrink has not begun yet.
  EXPECT_TRUE(element.ActiveSelf());
  Seconds(0.3);
  EXPECT_FALSE(element.ActiveSelf());
  EXPECT_FLOAT_EQ(ScaleOf(element), 1);  // the mean, as no entry is wanted

  element.SetActive(true);
  Frames(1);
  pulse.ExitImmediately();
  EXPECT_FALSE(element.ActiveSelf());
}

TEST_F(AnimationTest, ScaleRoutinesAndThePlainPulse) {
  Entity& element = Element("Icon");
  AnimatedUI& animated = element.AddComponent<AnimatedUI>();
  animated.StartRoutine(animated.ILerpScale(0, 2, 0.5f));
  Frames(15);
  EXPECT_NEAR(ScaleOf(element), 1, 0.01f);
  Frames(14);
  // Frame 29 of 30 gives 2 x 29 / 30, about 1.93.
  EXPECT_LT(ScaleOf(element), 2);
  EXPECT_GT(ScaleOf(element), 1.9f);
  Frames(1);
  EXPECT_EQ(ScaleOf(element), 2) << "lands on its end scale on the frame its time is up";

  float peak = 0;
  animated.StartRoutine(animated.IHighlightOnce(std::numbers::pi_v<float>, 0.3f));  // one second
  // Ten frames more than the routine's second, so its end is covered as well.
  for (int frame = 0; frame < 70; ++frame) {
    Frames(1);
    peak = std::max(peak, ScaleOf(element));
  }
  EXPECT_NEAR(peak, 1.3f, 0.002f);
  EXPECT_NEAR(ScaleOf(element), 1, 0.02f);

  Entity& breathing = Element("Glow");
  Tween& tween = breathing.AddComponent<Tween>();
  tween.changeRatio = 0.1f;
  tween.changeSpeed = std::numbers::pi_v<float>;  // a half wave per second
  tween.transf = &breathing;
  // Switching off and on makes the enabling run with the fields set above.
  tween.SetEnabled(false);
  tween.SetEnabled(true);
  EXPECT_FLOAT_EQ(ScaleOf(breathing), 1.1f);
  Frames(60);
  EXPECT_NEAR(ScaleOf(breathing), 0.9f, 1e-3);
  tween.SetEnabled(false);
  Frames(30);
  // Unlike Tween2 with an entry, this one keeps its last scale when disabled.
  EXPECT_NEAR(ScaleOf(breathing), 0.9f, 1e-3);
}

}  // namespace
}  // namespace hb::test
