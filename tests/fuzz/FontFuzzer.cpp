// Feeds arbitrary bytes to the font loader. Anything but a clean FontError or
// a font whose atlas and glyphs hold together (a crash, a sanitizer report,
// another exception) is a fault.
#include "engine/ui/Font.h"

#include <cmath>
#include <cstdlib>

namespace {

bool Inside(float v) { return v >= 0 && v <= 1; }

void CheckFont(const hb::Font& font) {
  const hb::CpuTexture& atlas = font.Atlas();
  if (atlas.width <= 0 || atlas.height <= 0 || atlas.Pixels().size() != size_t(atlas.width) * atlas.height * 4)
    std::abort();
  for (char32_t c = 0x20; c < 0x7F; ++c) {
    const int slot = font.Slot(c);
    if (slot < 0) continue;
    for (size_t s = 0; s < hb::Font::kBakedSizes.size(); ++s) {
      const hb::Font::Quad& q = font.GlyphQuad(slot, static_cast<int>(s));
      if (q.visible && !(Inside(q.uv.min.x) && Inside(q.uv.min.y) && Inside(q.uv.max.x) && Inside(q.uv.max.y)))
        std::abort();
    }
  }
  // Layout adds advances and kerning; a width that is not a number would break every panel.
  if (!std::isfinite(font.MeasureWidth("AVATAR To 1250 \xE2\x82\xAC\n\xC3\x97 x", 40))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<hb::Font> font;
  try {
    font = hb::Font::FromMemory(std::vector<uint8_t>(data, data + size), "fuzz.ttf");
  } catch (const hb::FontError&) {
    return 0;
  }
  CheckFont(*font);
  return 0;
}
