#include "UiTestSupport.h"

#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"

#include <array>

namespace hb::test {
namespace {

// A 400 x 200 rect straight into window pixels (1 pixel per unit, y flipped
// in a 1000-pixel-high window), so areas and bounds read directly.
class ImageGeometryTest : public ::testing::Test {
 protected:
  UiDrawList Build(Image& image) {
    UiDrawList list;
    UiMeshBuilder mesh(list, 1, kWindowHeight);
    image.Build(mesh, rect, Vector4(1));
    return list;
  }
  static constexpr float kWindowHeight = 1000;
  const UiRect rect{{100, 300}, {500, 500}};  // window x 100..500, y 500..700
  const float area = 400 * 200;
};

TEST_F(ImageGeometryTest, FillsCoverTheFilledShareOfTheRect) {
  struct Case {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    UiRect bounds;  // window pixels
  };
  const Case cases[] = {
      {"horizontal half from the left", FillMethod::Horizontal, FillOrigin::Auto, true, 0.5f, {{100, 500}, {300, 700}}},
      {"horizontal quarter from the right",
       FillMethod::Horizontal,
       FillOrigin::Right,
       true,
       0.25f,
       {{400, 500}, {500, 700}}},
      {"vertical half from the bottom", FillMethod::Vertical, FillOrigin::Auto, true, 0.5f, {{100, 600}, {500, 700}}},
      {"vertical quarter from the top", FillMethod::Vertical, FillOrigin::Top, true, 0.25f, {{100, 500}, {500, 550}}},
      {"radial quarter clockwise from the top",
       FillMethod::Radial360,
       FillOrigin::Auto,
       true,
       0.25f,
       {{300, 500}, {500, 600}}},
      {"radial quarter counter-clockwise from the top",
       FillMethod::Radial360,
       FillOrigin::Top,
       false,
       0.25f,
       {{100, 500}, {300, 600}}},
      {"radial quarter clockwise from the right",
       FillMethod::Radial360,
       FillOrigin::Right,
       true,
       0.25f,
       {{300, 600}, {500, 700}}},
      {"radial eighth: top middle to the corner",
       FillMethod::Radial360,
       FillOrigin::Top,
       true,
       0.125f,
       {{300, 500}, {500, 600}}},
      {"radial three quarters", FillMethod::Radial360, FillOrigin::Top, true, 0.75f, {{100, 500}, {500, 700}}},
      {"radial full", FillMethod::Radial360, FillOrigin::Top, true, 1.0f, {{100, 500}, {500, 700}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const UiDrawList list = Build(image);
    EXPECT_NEAR(TotalArea(list), area * c.amount, 1.0f);
    const UiRect bounds = IndexedBounds(list, 0, static_cast<uint32_t>(list.indices.size()));
    EXPECT_NEAR(bounds.min.x, c.bounds.min.x, 1e-3f);
    EXPECT_NEAR(bounds.min.y, c.bounds.min.y, 1e-3f);
    EXPECT_NEAR(bounds.max.x, c.bounds.max.x, 1e-3f);
    EXPECT_NEAR(bounds.max.y, c.bounds.max.y, 1e-3f);
  }
}

TEST_F(ImageGeometryTest, NothingIsFilledAtZero) {
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
    for (float amount : {0.0f, -0.5f, std::nanf("")}) {
      Image image;
      image.type = ImageType::Filled;
      image.fillMethod = method;
      image.fillAmount = amount;
      const UiDrawList list = Build(image);
      EXPECT_TRUE(list.indices.empty());
      EXPECT_TRUE(list.batches.empty());
    }
  }
}

TEST_F(ImageGeometryTest, PicturesKeepTheirOrientationAndCrop) {
  CpuTexture picture;
  picture.width = 100;
  picture.height = 50;
  Image image;
  image.SetTexture(&picture);
  UiDrawList list = Build(image);
  ASSERT_EQ(list.vertices.size(), 4u);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, &picture);
  for (const UiVertex& v : list.vertices) {
    // The picture's top left (uv 0,0) is drawn at the window's upper left of the rect.
    EXPECT_FLOAT_EQ(v.uv.x, (v.position.x - 100) / 400);
    EXPECT_FLOAT_EQ(v.uv.y, (v.position.y - 500) / 200);
  }

  // A horizontal fill crops the picture with the rect, it does not squeeze it.
  image.type = ImageType::Filled;
  image.fillAmount = 0.5f;
  list = Build(image);
  for (const UiVertex& v : list.vertices) EXPECT_FLOAT_EQ(v.uv.x, (v.position.x - 100) / 400);

  // Preserve aspect: a 2:1 picture in a 2:1 rect fills it; in a square it is letterboxed.
  image.type = ImageType::Simple;
  image.preserveAspect = true;
  picture.width = 50;
  list = Build(image);
  const UiRect bounds = IndexedBounds(list, 0, 6);
  EXPECT_NEAR(bounds.Width(), 200, 1e-3f);
  EXPECT_NEAR(bounds.Height(), 200, 1e-3f);
  EXPECT_NEAR(bounds.Center().x, 300, 1e-3f);
}

TEST_F(ImageGeometryTest, SlicedImagesKeepTheirCornersUnstretched) {
  CpuTexture panel;
  panel.width = panel.height = 64;
  Image image;
  image.type = ImageType::Sliced;
  image.sprite = SlicedSprite(panel, 16);
  image.borderScale = 2;  // corners 32 units on screen
  UiDrawList list = Build(image);
  ASSERT_EQ(list.indices.size(), 9u * 6);
  EXPECT_NEAR(TotalArea(list), area, 1e-2f);
  // The first patch is the bottom-left corner: 32 x 32 showing the picture's 16 x 16 corner.
  const UiRect corner = IndexedBounds(list, 0, 6);
  EXPECT_NEAR(corner.Width(), 32, 1e-4f);
  EXPECT_NEAR(corner.Height(), 32, 1e-4f);
  EXPECT_NEAR(corner.min.x, 100, 1e-4f);
  EXPECT_NEAR(corner.max.y, 700, 1e-4f);
  float minU = 1, maxV = 0;
  for (int i = 0; i < 6; ++i) {
    minU = std::min(minU, list.vertices[list.indices[i]].uv.x);
    maxV = std::max(maxV, list.vertices[list.indices[i]].uv.y);
  }
  EXPECT_FLOAT_EQ(minU, 0);
  EXPECT_FLOAT_EQ(maxV, 1);

  // Smaller than its borders: the corners shrink together and meet.
  image.borderScale = 20;
  list = Build(image);
  EXPECT_EQ(list.indices.size(), 4u * 6);
  EXPECT_NEAR(TotalArea(list), area, 1e-2f);
}

TEST(UiShapesTest, RoundedRectanglesHaveSoftCornersABorderAndNoDarkFringe) {
  RoundedRectStyle style;
  style.width = 64;
  style.height = 32;
  style.cornerRadius = 12;
  style.borderWidth = 3;
  style.borderColor = Rgba(255, 0, 0);
  style.fillTop = style.fillBottom = Rgba(0, 0, 255);
  const CpuTexture t = MakeRoundedRectTexture(style);
  ASSERT_EQ(t.rgba.size(), 64u * 32 * 4);
  const auto pixel = [&](int x, int y) { return &t.rgba[(y * t.width + x) * 4]; };
  EXPECT_EQ(pixel(0, 0)[3], 0) << "outside the rounded corner";
  EXPECT_EQ(pixel(32, 16)[3], 255);
  EXPECT_EQ(pixel(32, 16)[2], 255);
  EXPECT_EQ(pixel(32, 16)[0], 0);
  EXPECT_EQ(pixel(32, 1)[0], 255) << "border along the top edge";
  EXPECT_EQ(pixel(32, 1)[3], 255);
  // Transparent pixels past the edge keep the edge colour for filtering.
  EXPECT_EQ(pixel(0, 0)[0], 255);

  const CpuTexture glow = MakeGlowTexture(32, Rgba(255, 255, 0, 200));
  EXPECT_GT(glow.rgba[(16 * 32 + 16) * 4 + 3], 180);
  EXPECT_EQ(glow.rgba[3], 0);
}

// The inside of a panel is copied along each row, the rim computed: a copy
// that reached into the border or the corners would break the picture's
// mirror symmetry, and one that missed a pixel would leave it unfilled.
TEST(UiShapesTest, RoundedRectanglesAreMirrorSymmetricAndFilledInside) {
  struct Case {
    const char* name;
    int width, height;
    float cornerRadius, borderWidth;
  };
  const Case cases[] = {
      {"square corners, no border", 40, 20, 0, 0},  {"a panel", 64, 33, 12, 3}, {"a disc", 31, 31, 15.5f, 2},
      {"thicker border than corner", 50, 40, 2, 6}, {"one pixel", 1, 1, 4, 0},  {"smaller than its rim", 5, 3, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoundedRectStyle style;
    style.width = c.width;
    style.height = c.height;
    style.cornerRadius = c.cornerRadius;
    style.borderWidth = c.borderWidth;
    style.borderColor = Rgba(255, 0, 0);
    // Opaque grey, the same at top and bottom, so rows mirror too.
    style.fillTop = style.fillBottom = Rgba(90, 160, 40);
    const CpuTexture t = MakeRoundedRectTexture(style);
    const auto pixel = [&](int x, int y) {
      const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
      return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        ASSERT_EQ(pixel(x, y), pixel(t.width - 1 - x, y)) << "at " << x << ", " << y;
        ASSERT_EQ(pixel(x, y), pixel(x, t.height - 1 - y)) << "at " << x << ", " << y;
      }
    const float inset = std::max(c.cornerRadius, c.borderWidth) + 1;
    if (t.width > 2 * inset && t.height > 2 * inset) {
      EXPECT_EQ(pixel(t.width / 2, t.height / 2), (std::array<uint8_t, 4>{90, 160, 40, 255}));
    }
  }
}

// A picture painted when first needed: nothing is painted until its pixels are
// read, then it is painted once; one painted at another size than declared is
// refused, naming both sizes.
TEST(UiShapesTest, APictureIsPaintedOnceWhenItsPixelsAreFirstRead) {
  UiSystem ui;
  int painted = 0;
  const auto disc = [&painted] {
    ++painted;
    return MakeCircleTexture(24);
  };
  const CpuTexture& picture = ui.SharedTexture("probe.disc", 24, 24, disc);
  EXPECT_EQ(&ui.SharedTexture("probe.disc", 24, 24, disc), &picture) << "one picture a key";
  EXPECT_EQ(picture.width, 24);
  EXPECT_EQ(painted, 0) << "declared, not painted";
  EXPECT_EQ(picture.Pixels(), MakeCircleTexture(24).rgba);
  EXPECT_EQ(picture.Pixels().size(), 24u * 24 * 4);
  EXPECT_EQ(painted, 1);

  LogCapture log;
  const CpuTexture& wrong = ui.SharedTexture("probe.wrong", 32, 32, [] { return MakeCircleTexture(24); });
  EXPECT_TRUE(wrong.Pixels().empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("32 x 32 was painted 24 x 24"), std::string::npos) << log.Lines()[0].text;
}

}  // namespace
}  // namespace hb::test
