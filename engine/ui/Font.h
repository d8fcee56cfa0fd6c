#pragma once

#include "engine/render/CpuTexture.h"
#include "engine/ui/UiGeometry.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// A font file that cannot be read, is not a TrueType/OpenType font or is damaged.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A TrueType/OpenType font baked into one atlas at a few pixel sizes. Metrics
// are in em units (multiply by the font size, which is the em height); layout
// uses the font's own advances and kerning, so widths do not depend on the
// baked size picked for drawing.
//
// The file is read by FreeType (outlines, metrics) and HarfBuzz (kerning from
// GPOS or the old kern table), both made for untrusted font files; once baked
// the Font is plain data and keeps nothing of either.
//
// The atlas holds white RGB with the glyph coverage in alpha, painted on its
// first Pixels() read (glyphs are drawn and placed at load). Baked: printable
// ASCII and the symbols in kExtraCodepoints; any other character draws as '?'.
class Font {
 public:
  // Pixel sizes (em heights) baked; drawing picks the smallest one that is at
  // most 10 % below the size on screen.
  static constexpr std::array<int, 3> kBakedSizes{32, 64, 128};
  // × € £ ¥ • … – — ‘ ’ “ ” © ° ± ÷ and the no-break space.
  static constexpr std::array<char32_t, 17> kExtraCodepoints{0x00D7, 0x20AC, 0x00A3, 0x00A5, 0x2022, 0x2026,
                                                             0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                                             0x00A9, 0x00B0, 0x00B1, 0x00F7, 0x00A0};

  // A glyph's ink box relative to the pen on the baseline (em units, y up),
  // and where it lies in the atlas.
  struct Quad {
    UiRect box;
    UiRect uv;
    bool visible = false;  // false for blanks (space)
  };

  // The largest font file read (the bundled one is 96 KB).
  static constexpr size_t kMaxFileBytes = size_t{32} << 20;
  // A glyph wider or taller than this many ems is taken for a damaged outline.
  static constexpr int kMaxGlyphEms = 4;

  // When the glyphs are drawn and placed in the atlas and the kerning pairs
  // measured: at load, so a glyph that cannot be drawn is refused there; or
  // on the first Atlas(), GlyphQuad() or Kerning() (text laid out, measured
  // or drawn), for a run that may never show text (headless), which then
  // spends nothing on them. Metrics and advances are read at load either way.
  enum class Glyphs { BakedAtLoad, BakedWhenFirstDrawn };

  // Both throw FontError, naming the file, when it is missing, not a
  // TrueType/OpenType font or damaged. `name` names the source in errors.
  static std::unique_ptr<Font> Load(const std::filesystem::path& path, Glyphs glyphs = Glyphs::BakedAtLoad);
  static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> ttf, const std::string& name,
                                          Glyphs glyphs = Glyphs::BakedAtLoad);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Draws the glyphs now if they are still waiting; throws FontError as
  // loading would have.
  void Bake() const {
    if (!unbaked_.empty()) BakeNow();
  }

  const std::string& Name() const { return name_; }
  const CpuTexture& Atlas() const {
    Bake();
    return atlas_;
  }

  // Vertical metrics, em units: ascent above the baseline (positive), descent
  // below it (negative), and the baseline-to-baseline distance.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineHeight() const { return lineHeight_; }

  // Glyph slot of a character: '?' for one not baked, -1 for a control
  // character (or when even '?' is missing).
  int Slot(char32_t codepoint) const;
  float Advance(int slot) const { return glyphs_[slot].advance; }
  // Kerning between two slots, em units (usually negative or zero).
  float Kerning(int left, int right) const {
    Bake();
    return kerning_[static_cast<size_t>(left) * glyphs_.size() + right];
  }
  const Quad& GlyphQuad(int slot, int sizeIndex) const {
    Bake();
    return quads_[sizeIndex * glyphs_.size() + slot];
  }

  // Index into kBakedSizes for text drawn `pixelSize` pixels per em.
  static int SizeIndexFor(float pixelSize);

  // Width of the widest line of UTF-8 `text` at `fontSize`, in the same units.
  float MeasureWidth(std::string_view text, float fontSize) const;

 private:
  struct Glyph {
    char32_t codepoint;
    unsigned fontGlyph;  // glyph index in the font file
    float advance;       // em units
  };
  struct Reader;

  Font() = default;
  void BakeNow() const;

  std::string name_;
  std::vector<Glyph> glyphs_;             // sorted by codepoint
  mutable std::vector<float> kerning_;    // em units, [left * glyph count + right]
  mutable std::vector<Quad> quads_;       // per baked size, per glyph
  mutable CpuTexture atlas_;              // see Glyphs
  mutable std::vector<uint8_t> unbaked_;  // the font file while its glyphs wait to be drawn
  float ascent_ = 0;
  float descent_ = 0;
  float lineHeight_ = 0;
  int fallbackSlot_ = -1;
};

// Next character of UTF-8 text starting at byte `i`, which moves past it.
// A malformed character reads as one U+FFFD.
char32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace hb
