/*
 * Breaks a text into lines and places a quad for each visible glyph in a box. Update does nothing
 * while the inputs match the stored ones; otherwise BreakLines fills lines_ and PlaceGlyphs reads
 * them to fill glyphs_, so that order is fixed. Line widths are measured in em units and scaled by
 * the font size when placed. Both passes decode, skip and kern characters alike, which keeps
 * measured and placed widths equal.
 */
#include "engine/ui/TextLayout.h"

namespace hb {
namespace {

float HorizontalFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    default: return 1;
  }
}

// Relies on TextAnchor listing three anchors per row, top row first: MiddleRight is 5, and 5 / 3 =
// 1.
int VerticalRow(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

}  // namespace

void TextLayout::Update(const Font& font, const Settings& settings) {
  if (Matches(font, settings)) return;
  font_ = &font;
  text_.assign(settings.text);
  settings_ = settings;
  // Points the stored view at the layout's own copy, since the caller's characters may be gone by
  // the next Update.
  settings_.text = text_;
  BreakLines(font, settings_);
  PlaceGlyphs(font, settings_);
}

bool TextLayout::Matches(const Font& font, const Settings& s) const {
  return font_ == &font && text_ == s.text && settings_.fontSize == s.fontSize && settings_.alignment == s.alignment &&
         settings_.wrap == s.wrap && settings_.lineSpacing == s.lineSpacing && settings_.boxSize == s.boxSize &&
         settings_.sizeIndex == s.sizeIndex;
}

void TextLayout::BreakLines(const Font& font, const Settings& s) {
  lines_.clear();
  const std::string_view text = s.text;
  // A box 480 wide at font size 48 holds 10 em.
  const float limit = s.fontSize > 0 ? s.boxSize.x / s.fontSize : 0;  // em units
  size_t lineBegin = 0;
  size_t lastSpace = std::string_view::npos;
  float width = 0, widthBeforeSpace = 0;
  int previous = -1;
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const char32_t c = NextCodepoint(text, i);
    if (c == U'\n') {
      lines_.push_back({lineBegin, at, width});
      lineBegin = i;
      lastSpace = std::string_view::npos;
      width = 0;
      previous = -1;
      continue;
    }
    const int slot = font.Slot(c);
    // Characters without a slot take no width, and previous stays, so kerning applies across them.
    if (slot < 0) continue;
    const float advance = (previous >= 0 ? font.Kerning(previous, slot) : 0) + font.Advance(slot);
    if (c == U' ') {
      lastSpace = at;
      // Taken before the space's advance is added, so a wrapped line is aligned without its
      // trailing space.
      widthBeforeSpace = width;
    } else if (s.wrap && width + advance > limit && lastSpace != std::string_view::npos) {
      // Break at the last space and lay the rest of the word out again.
      lines_.push_back({lineBegin, lastSpace, widthBeforeSpace});
      // With "one two" breaking at byte 3, the line is bytes 0 to 3 and the scan resumes at byte
      // 4. Clearing lastSpace lets a word wider than the box overflow instead of breaking at the
      // same space forever.
      i = lineBegin = lastSpace + 1;
      lastSpace = std::string_view::npos;
      width = 0;
      previous = -1;
      continue;
    }
    width += advance;
    previous = slot;
  }
  // Added even when empty, so lines_ has at least one entry and size() - 1 in PlaceGlyphs cannot
  // wrap around.
  lines_.push_back({lineBegin, text.size(), width});
}

void TextLayout::PlaceGlyphs(const Font& font, const Settings& s) {
  glyphs_.clear();
  const float size = s.fontSize;
  const float ascent = font.Ascent() * size;
  const float descent = font.Descent() * size;
  const float lineStep = font.LineHeight() * size * s.lineSpacing;
  const float block = ascent - descent + (lines_.size() - 1) * lineStep;
  float baseline = 0;
  switch (VerticalRow(s.alignment)) {
    case 0: baseline = s.boxSize.y - ascent; break;
    // The block's top is at (box + block) / 2, and the first baseline one ascent lower: box 100,
    // block 60, ascent 40 gives top 80 and baseline 40.
    case 1: baseline = (s.boxSize.y + block) * 0.5f - ascent; break;
    default: baseline = -descent + (lines_.size() - 1) * lineStep; break;
  }
  const float alignX = HorizontalFactor(s.alignment);
  for (const Line& line : lines_) {
    // Negative for a line wider than the box: 140 in 100, centred, starts at -20 and overflows
    // equally on both sides.
    float pen = (s.boxSize.x - line.width * size) * alignX;
    int previous = -1;
    for (size_t i = line.begin; i < line.end;) {
      const int slot = font.Slot(NextCodepoint(s.text, i));
      if (slot < 0) continue;
      if (previous >= 0) pen += font.Kerning(previous, slot) * size;
      const Font::Quad& quad = font.GlyphQuad(slot, s.sizeIndex);
      if (quad.visible) {
        const Vector2 origin(pen, baseline);
        glyphs_.push_back({{origin + quad.box.min * size, origin + quad.box.max * size}, quad.uv});
      }
      pen += font.Advance(slot) * size;
      previous = slot;
    }
    baseline -= lineStep;
  }
}

}  // namespace hb
