#include "engine/ui/Font.h"

#include "engine/core/DataFiles.h"
#include "engine/core/Utf8.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <hb.h>

#include <algorithm>
#include <iterator>

// stb_rect_pack only places rectangles whose sizes we computed; it never sees the file.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace hb {
namespace {

// Pixels left empty around each glyph so filtering never reads a neighbour.
constexpr int kAtlasPadding = 2;
// Glyphs this small are baked at twice the horizontal resolution for
// steadier letter shapes at small sizes.
constexpr int kOversampleBelowSize = 48;
// Drawing may magnify a baked size by up to this much before the next one is used.
constexpr float kUpscaleAllowance = 1.1f;

// FreeType's own words for its error codes (its documented table idiom; the
// library is built without FT_Error_String).
std::string DescribeFreeTypeError(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(code, value, text) {value, text},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST }
  struct Entry {
    FT_Error code;
    const char* text;
  };
  static constexpr Entry kErrors[] =
#include FT_ERRORS_H
      ;
  for (const Entry& entry : kErrors)
    if (entry.code == error) return entry.text;
  return fmt::format("FreeType error {}", error);
}

// Whether the file starts as a TrueType or OpenType font does, so that a
// refusal can tell a damaged font from a file that never was one.
bool HasFontSignature(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4) return false;
  const uint32_t tag = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  constexpr uint32_t kTrueType = 0x00010000, kApple = 0x74727565 /* true */, kOpenType = 0x4F54544F /* OTTO */;
  return tag == kTrueType || tag == kApple || tag == kOpenType;
}

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct ShaperCloser {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// A sequence of 0..n-1 in which every ordered pair (a, b) stands side by side
// exactly once (a de Bruijn sequence of order 2), so one shaping run measures
// every kerning pair.
std::vector<unsigned> EveryPairOnce(unsigned n) {
  std::vector<unsigned> sequence;
  sequence.reserve(size_t{n} * n + 1);
  for (unsigned a = 0; a < n; ++a) {
    // The Lyndon words of length 1 and 2 that start with a: "a", then "a b" for every b > a.
    sequence.push_back(a);
    for (unsigned b = a + 1; b < n; ++b) {
      sequence.push_back(a);
      sequence.push_back(b);
    }
  }
  if (n > 0) sequence.push_back(sequence.front());  // closes the cycle's last pair
  return sequence;
}

// One glyph drawn by FreeType at one baked size.
struct Bitmap {
  int width = 0;
  int rows = 0;
  int left = 0;  // ink box from the pen, pixels, y up
  int top = 0;
  std::vector<uint8_t> coverage;
};

}  // namespace

// The FreeType and HarfBuzz handles for one load; the Font keeps none of them.
struct Font::Reader {
  Reader(const std::vector<uint8_t>& bytes, const std::string& name);
  [[noreturn]] void Damaged(std::string_view what) const;
  void ReadMetrics(Font& font) const;
  void ReadGlyphs(Font& font) const;
  void ReadKerning(const Font& font, const std::vector<uint8_t>& bytes, std::vector<float>& kerning) const;
  // Draws every glyph of `font` at every baked size into `quads` and `atlas`.
  void Bake(const Font& font, std::vector<Quad>& quads, CpuTexture& atlas) const;
  // Draws `glyph` at the size last set on the face; `size` and `oversample` bound it.
  Bitmap Render(const Glyph& glyph, int size, int oversample) const;

  const std::string& name;
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
  std::unique_ptr<FT_FaceRec_, FaceCloser> face;
  float em = 0;  // em units per font unit
};

Font::Reader::Reader(const std::vector<uint8_t>& bytes, const std::string& name) : name(name) {
  if (bytes.size() > kMaxFileBytes)
    throw FontError(
        fmt::format("Font file '{}' is {} bytes; a font is at most {} bytes", name, bytes.size(), kMaxFileBytes));
  FT_Library rawLibrary = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&rawLibrary))
    throw FontError(fmt::format("Font file '{}' cannot be read: FreeType failed to start ({})", name,
                                DescribeFreeTypeError(error)));
  library.reset(rawLibrary);
  FT_Face rawFace = nullptr;
  const FT_Error error =
      FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &rawFace);
  if (error && !HasFontSignature(bytes))
    throw FontError(
        fmt::format("Font file '{}' is not a TrueType font (FreeType: {})", name, DescribeFreeTypeError(error)));
  if (error) Damaged(DescribeFreeTypeError(error));
  face.reset(rawFace);
  if (!FT_IS_SCALABLE(face.get()) || face->units_per_EM == 0)
    throw FontError(fmt::format("Font file '{}' has no outlines (bitmap-only fonts are not supported)", name));
  em = 1.0f / face->units_per_EM;
}

void Font::Reader::Damaged(std::string_view what) const {
  throw FontError(fmt::format("Font file '{}' is damaged: {}", name, what));
}

void Font::Reader::ReadMetrics(Font& font) const {
  // The horizontal header's ascender, descender and line gap (FreeType falls
  // back to the OS/2 table when they are zero).
  if (face->height <= 0) Damaged(fmt::format("its line height is {} font units; above 0 expected", face->height));
  font.ascent_ = face->ascender * em;
  font.descent_ = face->descender * em;
  font.lineHeight_ = face->height * em;
}

void Font::Reader::ReadGlyphs(Font& font) const {
  auto addGlyph = [&](char32_t codepoint) {
    const FT_UInt index = FT_Get_Char_Index(face.get(), codepoint);
    if (index == 0 && codepoint != U' ') return;
    FT_Fixed advance = 0;
    if (const FT_Error error = FT_Get_Advance(face.get(), index, FT_LOAD_NO_SCALE, &advance))
      Damaged(fmt::format("the advance of U+{:04X} cannot be read ({})", static_cast<uint32_t>(codepoint),
                          DescribeFreeTypeError(error)));
    font.glyphs_.push_back({codepoint, index, static_cast<float>(advance) * em});
  };
  for (char32_t c = 0x20; c < 0x7F; ++c) addGlyph(c);
  for (char32_t c : kExtraCodepoints) addGlyph(c);
  std::sort(font.glyphs_.begin(), font.glyphs_.end(),
            [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
  if (font.glyphs_.size() < 2) throw FontError(fmt::format("Font file '{}' has no Latin characters", name));
  font.fallbackSlot_ = font.Slot(U'?');
}

void Font::Reader::ReadKerning(const Font& font, const std::vector<uint8_t>& bytes, std::vector<float>& kerning) const {
  const auto n = static_cast<unsigned>(font.glyphs_.size());
  kerning.assign(size_t{n} * n, 0.0f);
  const std::unique_ptr<hb_blob_t, ShaperCloser> blob(hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<unsigned>(bytes.size()),
                                                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  const std::unique_ptr<hb_face_t, ShaperCloser> shaperFace(hb_face_create(blob.get(), 0));
  const std::unique_ptr<hb_font_t, ShaperCloser> shaperFont(hb_font_create(shaperFace.get()));
  // Positions come out in font units.
  const int unitsPerEm = static_cast<int>(face->units_per_EM);
  hb_font_set_scale(shaperFont.get(), unitsPerEm, unitsPerEm);

  const std::vector<unsigned> sequence = EveryPairOnce(n);
  const std::unique_ptr<hb_buffer_t, ShaperCloser> buffer(hb_buffer_create());
  for (size_t i = 0; i < sequence.size(); ++i)
    hb_buffer_add(buffer.get(), font.glyphs_[sequence[i]].codepoint, static_cast<unsigned>(i));
  hb_buffer_set_content_type(buffer.get(), HB_BUFFER_CONTENT_TYPE_UNICODE);
  hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer.get(), HB_SCRIPT_LATIN);
  hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
  // Layout draws one glyph per character: only pair kerning is wanted, no ligatures or alternates.
  static constexpr const char* kOff[] = {"-liga", "-clig", "-dlig", "-calt", "-rlig"};
  std::array<hb_feature_t, std::size(kOff)> features{};
  for (size_t i = 0; i < features.size(); ++i) hb_feature_from_string(kOff[i], -1, &features[i]);
  hb_shape(shaperFont.get(), buffer.get(), features.data(), static_cast<unsigned>(features.size()));

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer.get(), &count);
  // A pair counts only where shaping left both glyphs as the characters' own,
  // side by side; the kerning is what the first one's advance gained.
  for (unsigned o = 0; o + 1 < count; ++o) {
    const unsigned at = info[o].cluster;
    if (at + 1 >= sequence.size() || info[o + 1].cluster != at + 1) continue;
    const Glyph& left = font.glyphs_[sequence[at]];
    if (info[o].codepoint != left.fontGlyph || info[o + 1].codepoint != font.glyphs_[sequence[at + 1]].fontGlyph)
      continue;
    const hb_position_t plain = hb_font_get_glyph_h_advance(shaperFont.get(), left.fontGlyph);
    kerning[size_t{sequence[at]} * n + sequence[at + 1]] = static_cast<float>(position[o].x_advance - plain) * em;
  }
}

Bitmap Font::Reader::Render(const Glyph& glyph, int size, int oversample) const {
  // Unhinted, like the outline itself: letter shapes do not change with the size.
  if (const FT_Error error =
          FT_Load_Glyph(face.get(), glyph.fontGlyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
    Damaged(fmt::format("U+{:04X} cannot be drawn at {} px ({})", static_cast<uint32_t>(glyph.codepoint), size,
                        DescribeFreeTypeError(error)));
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& source = slot->bitmap;
  Bitmap bitmap;
  if (source.width == 0 || source.rows == 0) return bitmap;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY)
    Damaged(fmt::format("U+{:04X} is not drawn as a grey outline", static_cast<uint32_t>(glyph.codepoint)));
  if (source.width > static_cast<unsigned>(kMaxGlyphEms * size * oversample) ||
      source.rows > static_cast<unsigned>(kMaxGlyphEms * size))
    Damaged(fmt::format("U+{:04X} is {} x {} px at {} px per em; at most {} em expected",
                        static_cast<uint32_t>(glyph.codepoint), source.width, source.rows, size, kMaxGlyphEms));
  bitmap.width = static_cast<int>(source.width);
  bitmap.rows = static_cast<int>(source.rows);
  bitmap.left = slot->bitmap_left;
  bitmap.top = slot->bitmap_top;
  bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
  for (int y = 0; y < bitmap.rows; ++y)
    std::copy_n(source.buffer + static_cast<ptrdiff_t>(y) * source.pitch, bitmap.width,
                bitmap.coverage.begin() + static_cast<ptrdiff_t>(y) * bitmap.width);
  return bitmap;
}

void Font::Reader::Bake(const Font& font, std::vector<Quad>& quads, CpuTexture& atlas) const {
  const size_t glyphCount = font.glyphs_.size();
  std::vector<Bitmap> bitmaps;  // per baked size, per glyph
  std::vector<int> oversampling;
  for (const int size : kBakedSizes) {
    const int oversample = size < kOversampleBelowSize ? 2 : 1;
    oversampling.push_back(oversample);
    // `size` pixels per em up, `size * oversample` across.
    if (const FT_Error error = FT_Set_Char_Size(face.get(), 0, size * 64, 72 * oversample, 72))
      Damaged(fmt::format("it cannot be scaled to {} px ({})", size, DescribeFreeTypeError(error)));
    for (const Glyph& glyph : font.glyphs_) bitmaps.push_back(Render(glyph, size, oversample));
  }
  std::vector<stbrp_rect> rects;
  for (size_t i = 0; i < bitmaps.size(); ++i)
    if (bitmaps[i].width > 0)
      rects.push_back(
          {static_cast<int>(i), bitmaps[i].width + kAtlasPadding, bitmaps[i].rows + kAtlasPadding, 0, 0, 0});
  // A font whose every character is blank draws no text at all.
  if (rects.empty()) Damaged("none of its characters has an outline to draw");

  // The smallest atlas that holds every glyph at every size.
  constexpr std::array<std::pair<int, int>, 5> kAtlasSizes{
      {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}}};
  for (const auto& [width, height] : kAtlasSizes) {
    stbrp_context context;
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_init_target(&context, width, height, nodes.data(), width);
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) continue;

    quads.assign(bitmaps.size(), Quad{});
    for (const stbrp_rect& rect : rects) {
      const Bitmap& b = bitmaps[static_cast<size_t>(rect.id)];
      const size_t sizeIndex = static_cast<size_t>(rect.id) / glyphCount;
      const float across = static_cast<float>(kBakedSizes[sizeIndex] * oversampling[sizeIndex]);
      const float up = static_cast<float>(kBakedSizes[sizeIndex]);
      Quad& q = quads[static_cast<size_t>(rect.id)];
      q.visible = true;
      q.box = {{b.left / across, (b.top - b.rows) / up}, {(b.left + b.width) / across, b.top / up}};
      q.uv = {{float(rect.x) / width, float(rect.y) / height},
              {float(rect.x + b.width) / width, float(rect.y + b.rows) / height}};
    }
    // The atlas is painted when first read: a run that draws no text (headless)
    // never fills its megabytes, while every glyph was still drawn and checked above.
    atlas.width = width;
    atlas.height = height;
    atlas.paint = [width = width, height = height, rects = std::move(rects), bitmaps = std::move(bitmaps)] {
      CpuTexture painted;
      painted.width = width;
      painted.height = height;
      painted.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
      for (size_t i = 3; i < painted.rgba.size(); i += 4) painted.rgba[i] = 0;
      for (const stbrp_rect& rect : rects) {
        const Bitmap& b = bitmaps[static_cast<size_t>(rect.id)];
        for (int y = 0; y < b.rows; ++y)
          for (int x = 0; x < b.width; ++x)
            painted.rgba[(static_cast<size_t>(rect.y + y) * width + rect.x + x) * 4 + 3] =
                b.coverage[static_cast<size_t>(y) * b.width + x];
      }
      return painted;
    };
    return;
  }
  throw FontError(fmt::format("Font file '{}' does not fit a 2048 x 2048 atlas", name));
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, Glyphs glyphs) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxFileBytes)
    throw FontError(
        fmt::format("Font file '{}' is {} bytes; a font is at most {} bytes", path.string(), size, kMaxFileBytes));
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const std::system_error& failure) {
    const bool missing = failure.code() == std::errc::no_such_file_or_directory;
    throw FontError(fmt::format("Font file '{}' {}", path.string(), missing ? "not found" : "cannot be read"));
  }
  return FromMemory(std::move(bytes), path.string(), glyphs);
}

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, const std::string& name, Glyphs glyphs) {
  std::unique_ptr<Font> font(new Font());
  font->name_ = name;
  {
    const Reader reader(ttf, font->name_);
    reader.ReadMetrics(*font);
    reader.ReadGlyphs(*font);
    if (glyphs == Glyphs::BakedAtLoad) {
      reader.ReadKerning(*font, ttf, font->kerning_);
      reader.Bake(*font, font->quads_, font->atlas_);
    }
  }
  if (glyphs == Glyphs::BakedWhenFirstDrawn) font->unbaked_ = std::move(ttf);
  return font;
}

void Font::BakeNow() const {
  {
    const Reader reader(unbaked_, name_);
    reader.ReadKerning(*this, unbaked_, kerning_);
    reader.Bake(*this, quads_, atlas_);
  }
  unbaked_ = {};
}

int Font::Slot(char32_t codepoint) const {
  if (codepoint < 0x20) return -1;  // control characters take no space
  const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                   [](const Glyph& g, char32_t c) { return g.codepoint < c; });
  if (it != glyphs_.end() && it->codepoint == codepoint) return static_cast<int>(it - glyphs_.begin());
  return fallbackSlot_;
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
