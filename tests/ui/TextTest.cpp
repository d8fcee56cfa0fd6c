#include "UiTestSupport.h"

#include <fstream>

namespace hb::test {
namespace {

TEST(FontTest, WidthsComeFromAdvancesAndKerningAndScaleWithTheSize) {
  const Font& font = BundledFont();
  const float a = font.MeasureWidth("A", 100);
  const float v = font.MeasureWidth("V", 100);
  const float kerning = font.Kerning(font.Slot(U'A'), font.Slot(U'V'));
  EXPECT_LT(kerning, 0) << "this font kerns AV";
  EXPECT_NEAR(font.MeasureWidth("AV", 100), a + v + kerning * 100, 1e-3f);
  EXPECT_NEAR(font.MeasureWidth("1250", 50) * 2, font.MeasureWidth("1250", 100), 1e-3f);
  // Digits are not all one width: counters must measure, not count.
  EXPECT_NE(font.MeasureWidth("1", 100), font.MeasureWidth("4", 100));
  // The widest line counts.
  EXPECT_NEAR(font.MeasureWidth("x\nwider line\nab", 40), font.MeasureWidth("wider line", 40), 1e-4f);
  EXPECT_EQ(font.MeasureWidth("", 40), 0);
}

TEST(FontTest, TheAtlasHoldsWhiteGlyphCoverageAndEverySymbolWeShow) {
  const Font& font = BundledFont();
  const CpuTexture& atlas = font.Atlas();
  const std::vector<uint8_t>& rgba = atlas.Pixels();
  ASSERT_EQ(rgba.size(), size_t(atlas.width) * atlas.height * 4);
  size_t covered = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (rgba[i + 3] == 0) continue;
    ++covered;
    ASSERT_EQ(rgba[i], 255);
    ASSERT_EQ(rgba[i + 1], 255);
    ASSERT_EQ(rgba[i + 2], 255);
  }
  EXPECT_GT(covered, 10000u);
  // Each visible glyph's place in the atlas holds its ink: the places are
  // worked out at load, the pixels painted on the first read.
  for (char32_t c : {U'A', U'g', U'0', U'\u20AC'}) {
    for (int size = 0; size < static_cast<int>(Font::kBakedSizes.size()); ++size) {
      const Font::Quad& quad = font.GlyphQuad(font.Slot(c), size);
      ASSERT_TRUE(quad.visible);
      const int x0 = static_cast<int>(quad.uv.min.x * atlas.width), x1 = static_cast<int>(quad.uv.max.x * atlas.width);
      const int y0 = static_cast<int>(quad.uv.min.y * atlas.height);
      const int y1 = static_cast<int>(quad.uv.max.y * atlas.height);
      size_t ink = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 0;
      EXPECT_GT(ink, static_cast<size_t>((x1 - x0) * (y1 - y0)) / 8) << int(c) << " at size " << size;
    }
  }
  for (char32_t c : {U'$', U'+', U'0', U'\u00D7', U'\u20AC'}) EXPECT_NE(font.Slot(c), font.Slot(U'?')) << int(c);
  // Anything else falls back to '?'.
  EXPECT_EQ(font.Slot(U'\u2603'), font.Slot(U'?'));
  EXPECT_NEAR(font.MeasureWidth("\xE2\x98\x83", 10), font.MeasureWidth("?", 10), 1e-5f);
  EXPECT_NEAR(font.MeasureWidth("\xE2\x98", 10), font.MeasureWidth("?", 10), 1e-5f) << "cut-off UTF-8";
}

// A run that draws nothing loads the font without drawing its glyphs; text
// measures the same, and the first draw gets the glyphs a load would have.
TEST(FontTest, GlyphsBakedWhenFirstDrawnAreThoseBakedAtLoad) {
  const Font& atLoad = BundledFont();
  const std::unique_ptr<Font> waiting = Font::Load(
      std::filesystem::path(HUSHBLADE_SOURCE_DIR) / UiSystem::kDefaultFontFile, Font::Glyphs::BakedWhenFirstDrawn);
  EXPECT_EQ(waiting->MeasureWidth("AVATAR To 1250 \u20AC", 40), atLoad.MeasureWidth("AVATAR To 1250 \u20AC", 40));
  EXPECT_EQ(waiting->LineHeight(), atLoad.LineHeight());
  EXPECT_EQ(waiting->Kerning(waiting->Slot(U'A'), waiting->Slot(U'V')),
            atLoad.Kerning(atLoad.Slot(U'A'), atLoad.Slot(U'V')));
  EXPECT_LT(atLoad.Kerning(atLoad.Slot(U'A'), atLoad.Slot(U'V')), 0) << "a pair this font kerns";
  for (char32_t c = 0x20; c < 0x7F; ++c) {
    for (int size = 0; size < static_cast<int>(Font::kBakedSizes.size()); ++size) {
      const Font::Quad& a = atLoad.GlyphQuad(atLoad.Slot(c), size);
      const Font::Quad& b = waiting->GlyphQuad(waiting->Slot(c), size);
      EXPECT_EQ(a.visible, b.visible) << int(c);
      EXPECT_EQ(a.box.min, b.box.min) << int(c);
      EXPECT_EQ(a.box.max, b.box.max) << int(c);
      EXPECT_EQ(a.uv.min, b.uv.min) << int(c);
      EXPECT_EQ(a.uv.max, b.uv.max) << int(c);
    }
  }
  EXPECT_EQ(waiting->Atlas().width, atLoad.Atlas().width);
  EXPECT_TRUE(waiting->Atlas().Pixels() == atLoad.Atlas().Pixels());
}

TEST(FontTest, UnreadableFontFilesAreRefusedWithTheirPath) {
  const std::filesystem::path missing = "/nowhere/fonts/Missing.ttf";
  try {
    Font::Load(missing);
    FAIL() << "no error";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("'/nowhere/fonts/Missing.ttf' not found"), std::string::npos) << e.what();
  }

  const auto refused = [](std::vector<uint8_t> bytes, const char* expected) {
    try {
      Font::FromMemory(std::move(bytes), "broken.ttf");
      ADD_FAILURE() << "no error for " << expected;
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  };
  refused({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "'broken.ttf' is not a TrueType font");
  std::ifstream file(std::filesystem::path(HUSHBLADE_SOURCE_DIR) / UiSystem::kDefaultFontFile, std::ios::binary);
  std::vector<uint8_t> truncated((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  truncated.resize(truncated.size() / 2);
  refused(truncated, "'broken.ttf' is damaged");
}

// Damaged copies of the bundled font found by fuzzing the loader: each made the
// old TrueType parser read out of bounds or crash, the last the packer sort nothing.
TEST(FontTest, FontsDamagedInsideAreRefusedWithTheFileAndTheFault) {
  struct Case {
    const char* file;
    const char* fault;  // what the old parser did
    const char* expected;
  };
  const Case cases[] = {
      {"damaged_table_overflow.ttf", "heap overflow reading the tables", "is damaged: broken table"},
      {"damaged_outline_packer_null.ttf", "null pointer in the atlas packer", "is damaged: U+0047 cannot be drawn"},
      {"damaged_glyph_index_segv.ttf", "segfault", "is damaged: the advance of U+0020 cannot be read"},
      {"damaged_no_outlines.ttf", "no rectangle to pack (undefined behaviour in the packer's sort)",
       "is damaged: none of its characters has an outline to draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::filesystem::path path = std::filesystem::path(HUSHBLADE_FIXTURES_DIR) / c.file;
    try {
      Font::Load(path);
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find(fmt::format("Font file '{}' {}", path.string(), c.expected)),
                std::string::npos)
          << e.what();
    }
  }
}

TEST_F(UiTest, TheDefaultFontIsTheBundledOneAndAMissingOneNamesItsPath) {
  EXPECT_GT(ui.DefaultFont().LineHeight(), 1.0f);
  UiSystem elsewhere("/nowhere");
  try {
    elsewhere.DefaultFont();
    FAIL() << "no error";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("/nowhere/assets/fonts/Quicksand-Bold.ttf"), std::string::npos) << e.what();
  }
}

// Layout in a 600 x 200 box at 50 units per em.
class TextLayoutTest : public ::testing::Test {
 protected:
  const TextLayout& Lay(std::string_view text, TextAnchor alignment, bool wrap = false, Vector2 box = {600, 200}) {
    TextLayout::Settings s;
    s.text = text;
    s.fontSize = kSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.boxSize = box;
    layout.Update(BundledFont(), s);
    return layout;
  }
  static UiRect Ink(const TextLayout& l) {
    UiRect ink{Vector2(1e9f), Vector2(-1e9f)};
    for (const auto& g : l.Glyphs()) {
      ink.min = glm::min(ink.min, g.rect.min);
      ink.max = glm::max(ink.max, g.rect.max);
    }
    return ink;
  }
  static constexpr float kSize = 50;
  TextLayout layout;
};

TEST_F(TextLayoutTest, AlignmentMovesTheLineToTheBoxEdgesOrCentre) {
  const std::string_view text = "CASH 1250";
  const float width = BundledFont().MeasureWidth(text, kSize);
  const UiRect left = Ink(Lay(text, TextAnchor::UpperLeft));
  const size_t glyphs = layout.Glyphs().size();
  EXPECT_EQ(glyphs, 8u) << "the space has no quad";

  const UiRect right = Ink(Lay(text, TextAnchor::UpperRight));
  EXPECT_NEAR(right.min.x - left.min.x, 600 - width, 1e-3f);
  // A right-aligned text ends at the box's right edge.
  EXPECT_LE(right.max.x, 600 + 1e-3f);
  EXPECT_GT(right.max.x, 600 - 0.15f * kSize);
  const UiRect centre = Ink(Lay(text, TextAnchor::UpperCenter));
  EXPECT_NEAR(centre.min.x - left.min.x, (600 - width) / 2, 1e-3f);

  // Vertically: the top keeps ascenders inside; the bottom rests descenders on the edge.
  const Font& font = BundledFont();
  const float lineBox = (font.Ascent() - font.Descent()) * kSize;
  EXPECT_LE(left.max.y, 200 + 1e-3f);
  const UiRect bottom = Ink(Lay(text, TextAnchor::LowerLeft));
  EXPECT_NEAR(left.min.y - bottom.min.y, 200 - lineBox, 1e-3f);
  EXPECT_GE(bottom.min.y, -1e-3f);
  const UiRect middle = Ink(Lay(text, TextAnchor::MiddleLeft));
  EXPECT_NEAR(left.min.y - middle.min.y, (200 - lineBox) / 2, 1e-3f);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
  const float lineStep = BundledFont().LineHeight() * kSize;
  EXPECT_EQ(Lay("one two three", TextAnchor::UpperLeft).LineCount(), 1);
  EXPECT_EQ(Lay("one\ntwo\nthree", TextAnchor::UpperLeft).LineCount(), 3);

  // Wrapped into a box about one word wide: one line per word, stepped down.
  const float wordWidth = BundledFont().MeasureWidth("three", kSize);
  Lay("one two three", TextAnchor::UpperLeft, true, {wordWidth + 1, 400});
  EXPECT_EQ(layout.LineCount(), 3);
  const auto& g = layout.Glyphs();
  ASSERT_EQ(g.size(), 11u);
  // The 't' of "two" and of "three" both start a line, one line step apart.
  EXPECT_NEAR(g[3].rect.min.x, g[6].rect.min.x, 1e-3f);
  EXPECT_NEAR(g[3].rect.min.y - g[6].rect.min.y, lineStep, 1e-3f);
  EXPECT_NEAR(g[0].rect.min.y - g[5].rect.min.y, lineStep, 1e-3f) << "the 'o' of one and of two";
  // A word wider than the box overflows instead of being split.
  EXPECT_EQ(Lay("unbreakable", TextAnchor::UpperLeft, true, {10, 400}).LineCount(), 1);
}

// Text drawn through the interface.
class TextDrawTest : public UiTest {
 protected:
  TextDrawTest() : text(Element(MakeCanvas(), "Label", {0.5f, 0.5f}, {0, 0}, {600, 200}).AddComponent<Text>()) {
    text.font = &BundledFont();
    text.text = "+40";
  }
  Text& text;
};

TEST_F(TextDrawTest, GlyphsUseTheAtlasWithOutlineAndShadowDrawnBehind) {
  Frames(1);
  const UiDrawList& list = ui.DrawList();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, &BundledFont().Atlas());
  EXPECT_EQ(list.vertices.size(), 3u * 4);
  EXPECT_NEAR(text.PreferredWidth(), BundledFont().MeasureWidth("+40", text.fontSize), 1e-4f);

  text.outlineWidth = 3;
  text.outlineColor = Vector4(0, 0, 0, 1);
  text.shadowColor = Vector4(0, 0, 0, 0.5f);
  text.color = Vector4(1, 0.8f, 0, 1);
  Frames(1);
  ASSERT_EQ(list.vertices.size(), 3u * 4 * (1 + 8 + 1));
  EXPECT_FLOAT_EQ(list.vertices.front().color.w, 0.5f) << "shadow first";
  EXPECT_EQ(list.vertices.back().color, text.color) << "the text itself last, on top";
  // The shadow sits below the text by its offset (window y grows down).
  const float shadowOffset = list.vertices[0].position.y - list.vertices[list.vertices.size() - 12].position.y;
  EXPECT_NEAR(shadowOffset, -text.shadowOffset.y * Canvas::ScaleFactor(), 1e-3f);
}

TEST_F(TextDrawTest, TheBakedSizeFollowsTheSizeOnScreenNotTheLayout) {
  text.fontSize = 40;  // 20 pixels in the half-size window
  Frames(1);
  const UiRect small = IndexedBounds(ui.DrawList(), 0, 6);
  const Vector2 smallUv = ui.DrawList().vertices[2].uv - ui.DrawList().vertices[0].uv;
  Screen::SetSize(1080, 1920);  // same layout, 40 pixels on screen
  Frames(1);
  const UiRect large = IndexedBounds(ui.DrawList(), 0, 6);
  const Vector2 largeUv = ui.DrawList().vertices[2].uv - ui.DrawList().vertices[0].uv;
  EXPECT_NEAR(large.Width(), small.Width() * 2, 1.0f);
  // Rows are not oversampled, so a glyph twice as tall in the atlas means the larger bake.
  EXPECT_NEAR(std::fabs(largeUv.y) * BundledFont().Atlas().height,
              std::fabs(smallUv.y) * BundledFont().Atlas().height * 2, 2.0f);
}

}  // namespace
}  // namespace hb::test
