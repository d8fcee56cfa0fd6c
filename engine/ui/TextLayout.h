#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/UiGeometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Glyph quads of a text laid out in a box, kept until an input changes.
// Lines break at '\n' and, with wrapping, at the last space that keeps a line
// inside the box (a single word wider than the box overflows). Horizontally a
// line's advance width is aligned to the box's left, centre or right; lines
// are lineSpacing x the font's line height apart, and the block from the first
// line's ascent to the last line's descent is aligned to the top, middle or
// bottom.
class TextLayout {
 public:
  struct Settings {
    std::string_view text;
    float fontSize = 0;  // em height, box units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;
    float lineSpacing = 1;
    Vector2 boxSize{0, 0};
    int sizeIndex = 0;  // baked size whose atlas regions the quads use
  };
  // A glyph's rect in the box (origin at its bottom left, y up) and its atlas region.
  struct Glyph {
    UiRect rect;
    UiRect uv;
  };

  void Update(const Font& font, const Settings& settings);
  const std::vector<Glyph>& Glyphs() const { return glyphs_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }

 private:
  struct Line {
    size_t begin;  // byte range in the text
    size_t end;
    float width;  // em units
  };

  bool Matches(const Font& font, const Settings& settings) const;
  void BreakLines(const Font& font, const Settings& settings);
  void PlaceGlyphs(const Font& font, const Settings& settings);

  std::vector<Line> lines_;
  std::vector<Glyph> glyphs_;
  // Inputs of the current layout.
  const Font* font_ = nullptr;
  std::string text_;
  Settings settings_;
};

}  // namespace hb
