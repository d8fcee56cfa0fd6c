#include "UiTestSupport.h"

namespace hb::test {
namespace {

void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

using LayoutTest = UiTest;

TEST_F(LayoutTest, CanvasKeepsTheWholeReferenceVisibleAndFillsTheWindow) {
  struct Case {
    int width, height;
    float scale;
    Vector2 size;
  };
  const Case cases[] = {
      {540, 960, 0.5f, {1080, 1920}},          // portrait, reference aspect
      {1280, 720, 0.375f, {3413.333f, 1920}},  // landscape desktop window
      {1080, 2340, 1.0f, {1080, 2340}},        // tall phone: more height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen::SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale);
    ExpectNear(Canvas::Size(), c.size, 1e-2f);
    // Window pixels are y down from the top left; canvas units y up from the bottom left.
    ExpectNear(Canvas::WindowToCanvas({0, 0}), {0, c.size.y}, 1e-2f);
    ExpectNear(Canvas::WindowToCanvas({float(c.width), float(c.height)}), {c.size.x, 0}, 1e-2f);
    ExpectNear(Canvas::CanvasToWindow(Canvas::WindowToCanvas({123, 45})), {123, 45});
  }
}

TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectsUnderTwoWindowSizes) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect portrait;   // window pixels at 540 x 960
    UiRect landscape;  // window pixels at 1280 x 720
  };
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {{220, 455}, {320, 505}},
       {{602.5f, 341.25f}, {677.5f, 378.75f}}},
      {"top right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -30},
       {300, 120},
       {{380, 15}, {530, 75}},
       {{1160, 11.25f}, {1272.5f, 56.25f}}},
      {"bottom bar stretched across",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 40},
       {-100, 200},
       {{25, 840}, {515, 940}},
       {{18.75f, 630}, {1261.25f, 705}}},
      {"left column stretched up",
       {0, 0},
       {0, 1},
       {0, 0.5f},
       {10, 0},
       {80, -200},
       {{5, 50}, {45, 910}},
       {{3.75f, 37.5f}, {33.75f, 682.5f}}},
  };
  Entity& canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = ActiveScene().CreateEntity(c.name, &canvas);
    auto& rt = e.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    Screen::SetSize(540, 960);
    ExpectNear(rt.WindowRect().min, c.portrait.min);
    ExpectNear(rt.WindowRect().max, c.portrait.max);
    Screen::SetSize(1280, 720);
    ExpectNear(rt.WindowRect().min, c.landscape.min);
    ExpectNear(rt.WindowRect().max, c.landscape.max);
  }
}

TEST_F(LayoutTest, ChildrenFollowTheParentsRectScaleAndRotation) {
  Entity& canvas = MakeCanvas();
  Entity& panel = Element(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
  Entity& badge = Element(panel, "Badge", {0, 1}, {0, 0}, {100, 100});
  badge.GetComponent<RectTransform>()->pivot = {0, 1};
  // An entity without a RectTransform passes its parent's rect through.
  Entity& group = ActiveScene().CreateEntity("Group", &panel);
  Entity& fill = ActiveScene().CreateEntity("Fill", &group);
  fill.AddComponent<RectTransform>().Stretch(10);

  const auto badgeBounds = [&] { return badge.GetComponent<RectTransform>()->CanvasBounds(); };
  ExpectNear(badgeBounds().min, {240, 1060});
  ExpectNear(badgeBounds().max, {340, 1160});
  ExpectNear(fill.GetComponent<RectTransform>()->CanvasBounds().min, {250, 770});
  ExpectNear(fill.GetComponent<RectTransform>()->CanvasBounds().max, {830, 1150});

  // Scale and rotation act around the parent's pivot and carry the children along.
  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectNear(badgeBounds().min, {390, 1010});
  ExpectNear(badgeBounds().max, {440, 1060});
  panel.GetTransform().SetLocalScale({1, 1, 1});
  panel.GetTransform().SetLocalEulerAngles({0, 0, 90});
  // Rotated a quarter turn counter-clockwise: the top-left corner goes to the bottom left.
  ExpectNear(badgeBounds().min, {340, 660});
  ExpectNear(badgeBounds().max, {440, 760});
}

TEST_F(LayoutTest, PositionsConvertBetweenCanvasUnitsAndWindowPixels) {
  Entity& canvas = MakeCanvas();
  Entity& panel = Element(canvas, "Panel", {0.25f, 0.75f}, {30, -40}, {400, 300});
  panel.GetTransform().SetLocalScale({2, 2, 1});
  Entity& coin = Element(panel, "Coin", {1, 0}, {5, 5}, {50, 50});
  auto& rt = *coin.GetComponent<RectTransform>();

  rt.SetPosition({700, 300});
  ExpectNear(rt.Position(), {700, 300});
  // The same point through the window: where a camera projection or the pointer gives it.
  rt.SetWindowPosition({100, 800});
  ExpectNear(rt.WindowPosition(), {100, 800});
  ExpectNear(rt.Position(), Canvas::WindowToCanvas({100, 800}));
  // Inside the doubled parent a canvas offset is half as many anchored units.
  const Vector2 before = rt.anchoredPosition;
  rt.SetPosition(rt.Position() + Vector2(100, 0));
  ExpectNear(rt.anchoredPosition - before, {50, 0});
}

}  // namespace
}  // namespace hb::test
