#include "engine/ui/Font.h"

#include "engine/core/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

// Our only copies of stb_truetype and stb_rect_pack, kept file-local.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace hb {
namespace {

// Pixels left empty around each glyph so filtering never reads a neighbour.
constexpr int kAtlasPadding = 2;
// Glyphs this small are baked at twice the horizontal resolution for
// steadier letter shapes at small sizes.
constexpr int kOversampleBelowSize = 48;
// Drawing may magnify a baked size by up to this much before the next one is used.
constexpr float kUpscaleAllowance = 1.1f;

uint32_t ReadU32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | uint32_t(d[at + 3]);
}
uint16_t ReadU16(const std::vector<uint8_t>& d, size_t at) { return uint16_t(d[at] << 8 | d[at + 1]); }

// stb_truetype trusts its input; check the table directory first so that a
// damaged file is refused with a message instead of read out of bounds.
void CheckTableDirectory(const std::vector<uint8_t>& d, const std::string& name) {
  if (d.size() < 12)
    throw FontError(fmt::format("Font file '{}' is not a TrueType font (only {} bytes)", name, d.size()));
  const uint32_t version = ReadU32(d, 0);
  if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */)
    throw FontError(fmt::format("Font file '{}' is not a TrueType font (no TrueType header)", name));
  const size_t tables = ReadU16(d, 4);
  if (12 + tables * 16 > d.size())
    throw FontError(fmt::format("Font file '{}' is damaged: its table directory runs past the end", name));
  for (size_t i = 0; i < tables; ++i) {
    const uint64_t offset = ReadU32(d, 12 + i * 16 + 8);
    const uint64_t length = ReadU32(d, 12 + i * 16 + 12);
    if (offset + length > d.size())
      throw FontError(fmt::format("Font file '{}' is damaged: table {} runs past the end", name, i));
  }
}

}  // namespace

struct Font::Parser {
  stbtt_fontinfo info;
};

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    throw FontError(fmt::format("Font file '{}' {}", path.string(), exists ? "cannot be read" : "not found"));
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return FromMemory(std::move(bytes), path.string());
}

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, const std::string& name) {
  CheckTableDirectory(ttf, name);
  std::unique_ptr<Font> font(new Font());
  font->name_ = name;
  font->ttf_ = std::move(ttf);
  font->parser_ = std::make_unique<Parser>();
  stbtt_fontinfo& info = font->parser_->info;
  if (!stbtt_InitFont(&info, font->ttf_.data(), 0))
    throw FontError(
        fmt::format("Font file '{}' is damaged: a required table (cmap, head, hhea, hmtx) is missing", name));

  const float em = font->emPerFontUnit_ = stbtt_ScaleForMappingEmToPixels(&info, 1);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  font->ascent_ = ascent * em;
  font->descent_ = descent * em;
  font->lineHeight_ = (ascent - descent + lineGap) * em;

  auto addGlyph = [&](char32_t codepoint) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != U' ') return;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    font->glyphs_.push_back({codepoint, index, advance * em});
  };
  for (char32_t c = 0x20; c < 0x7F; ++c) addGlyph(c);
  for (char32_t c : kExtraCodepoints) addGlyph(c);
  std::sort(font->glyphs_.begin(), font->glyphs_.end(),
            [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
  if (font->glyphs_.size() < 2) throw FontError(fmt::format("Font file '{}' has no Latin characters", name));
  font->fallbackSlot_ = font->Slot(U'?');

  font->Bake();
  return font;
}

Font::~Font() = default;

void Font::Bake() {
  const stbtt_fontinfo& info = parser_->info;
  const int glyphCount = static_cast<int>(glyphs_.size());
  const int sizeCount = static_cast<int>(kBakedSizes.size());
  std::vector<int> codepoints;
  for (const Glyph& g : glyphs_) codepoints.push_back(static_cast<int>(g.codepoint));

  // The smallest atlas that holds every glyph at every size.
  constexpr std::array<std::pair<int, int>, 5> kAtlasSizes{
      {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}}};
  for (const auto& [width, height] : kAtlasSizes) {
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height);
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(sizeCount) * glyphCount);
    std::vector<stbrp_rect> rects(packed.size());
    std::array<stbtt_pack_range, kBakedSizes.size()> ranges{};
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, coverage.data(), width, height, 0, kAtlasPadding, nullptr)) continue;
    int rectCount = 0;
    for (int s = 0; s < sizeCount; ++s) {
      ranges[s].font_size = STBTT_POINT_SIZE(static_cast<float>(kBakedSizes[s]));
      ranges[s].array_of_unicode_codepoints = codepoints.data();
      ranges[s].num_chars = glyphCount;
      ranges[s].chardata_for_range = &packed[static_cast<size_t>(s) * glyphCount];
      stbtt_PackSetOversampling(&context, kBakedSizes[s] < kOversampleBelowSize ? 2 : 1, 1);
      rectCount += stbtt_PackFontRangesGatherRects(&context, &info, &ranges[s], 1, rects.data() + rectCount);
    }
    stbtt_PackFontRangesPackRects(&context, rects.data(), rectCount);
    const bool packedAll =
        std::all_of(rects.begin(), rects.begin() + rectCount, [](const stbrp_rect& r) { return r.was_packed != 0; });
    const bool rendered =
        packedAll && stbtt_PackFontRangesRenderIntoRects(&context, &info, ranges.data(), sizeCount, rects.data()) != 0;
    stbtt_PackEnd(&context);
    if (!rendered) continue;

    atlas_.width = width;
    atlas_.height = height;
    atlas_.rgba.assign(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) atlas_.rgba[i * 4 + 3] = coverage[i];

    quads_.resize(packed.size());
    for (int s = 0; s < sizeCount; ++s) {
      const float size = static_cast<float>(kBakedSizes[s]);
      for (int g = 0; g < glyphCount; ++g) {
        const stbtt_packedchar& p = packed[static_cast<size_t>(s) * glyphCount + g];
        Quad& q = quads_[static_cast<size_t>(s) * glyphCount + g];
        q.visible = p.x1 > p.x0 && p.y1 > p.y0;
        // Baked offsets are pixels with y down; boxes are em units with y up.
        q.box = {{p.xoff / size, -p.yoff2 / size}, {p.xoff2 / size, -p.yoff / size}};
        q.uv = {{float(p.x0) / width, float(p.y0) / height}, {float(p.x1) / width, float(p.y1) / height}};
      }
    }
    return;
  }
  throw FontError(fmt::format("Font file '{}' does not fit a 2048 x 2048 atlas", name_));
}

int Font::Slot(char32_t codepoint) const {
  if (codepoint < 0x20) return -1;  // control characters take no space
  const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                   [](const Glyph& g, char32_t c) { return g.codepoint < c; });
  if (it != glyphs_.end() && it->codepoint == codepoint) return static_cast<int>(it - glyphs_.begin());
  return fallbackSlot_;
}

float Font::Kerning(int left, int right) const {
  return stbtt_GetGlyphKernAdvance(&parser_->info, glyphs_[left].fontGlyph, glyphs_[right].fontGlyph) * emPerFontUnit_;
}

int Font::SizeIndexFor(float pixelSize) {
  for (size_t i = 0; i < kBakedSizes.size(); ++i)
    if (kBakedSizes[i] * kUpscaleAllowance >= pixelSize) return static_cast<int>(i);
  return static_cast<int>(kBakedSizes.size()) - 1;
}

float Font::MeasureWidth(std::string_view text, float fontSize) const {
  float widest = 0, line = 0;
  int previous = -1;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodepoint(text, i);
    if (c == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      previous = -1;
      continue;
    }
    const int slot = Slot(c);
    if (slot < 0) continue;
    if (previous >= 0) line += Kerning(previous, slot);
    line += Advance(slot);
    previous = slot;
  }
  return std::max(widest, line) * fontSize;
}

char32_t NextCodepoint(std::string_view text, size_t& i) {
  constexpr char32_t kReplacement = 0xFFFD;
  char32_t code = 0;
  return DecodeUtf8(text, i, code) ? code : kReplacement;
}

}  // namespace hb
