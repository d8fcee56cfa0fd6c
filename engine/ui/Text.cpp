/*
 * Turns a string into textured quads in the element's rect. Build refreshes the cached layout for
 * the current box and scale, then sends the same glyphs through AddGlyphs up to ten times: one
 * shadow, eight outline copies and the text itself. Later copies cover earlier ones, so the order
 * shadow, outline, text matters. The passes differ only in origin and tint.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

namespace hb {
namespace {
// Directions of the outline copies: a ring of eight.
constexpr float kDiagonal = 0.70710678f;
// Each direction has length 1 (0.7071² + 0.7071² = 1), so diagonal copies sit as far out as the
// straight ones.
constexpr std::array<Vector2, 8> kOutlineDirections{{{1, 0},
                                                     {-1, 0},
                                                     {0, 1},
                                                     {0, -1},
                                                     {kDiagonal, kDiagonal},
                                                     {-kDiagonal, kDiagonal},
                                                     {kDiagonal, -kDiagonal},
                                                     {-kDiagonal, -kDiagonal}}};
}  // namespace

const Font& Text::ResolvedFont() const {
  if (font != nullptr) return *font;
  if (UiSystem* ui = UiSystem::Get()) return ui->DefaultFont();
  throw FontError(
      fmt::format("Text '{}' has no font and there is no UiSystem to supply the default", GetEntity().Path()));
}

float Text::PreferredWidth() const { return ResolvedFont().MeasureWidth(text, fontSize); }

void Text::Build(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& modulate) {
  // Leaves before a font is resolved, so an empty text never throws FontError.
  if (text.empty()) return;
  const Font& f = ResolvedFont();
  TextLayout::Settings settings;
  settings.text = text;
  settings.fontSize = fontSize;
  settings.alignment = alignment;
  settings.wrap = wrap;
  settings.lineSpacing = lineSpacing;
  settings.boxSize = rect.Size();
  // Chosen by size on screen, not in canvas units: fontSize 48 at 1.5 pixels per local unit asks
  // for 72. A scale change that picks another index also makes the layout rebuild.
  settings.sizeIndex = Font::SizeIndexFor(fontSize * mesh.PixelsPerLocalUnit());
  layout_.Update(f, settings);

  const CpuTexture& atlas = f.Atlas();
  const Vector4 shadow = shadowColor * modulate;
  if (shadow.w > 0) AddGlyphs(mesh, atlas, rect.min + shadowOffset, shadow);
  const Vector4 outline = outlineColor * modulate;
  if (outlineWidth > 0 && outline.w > 0)
    for (const Vector2& direction : kOutlineDirections)
      AddGlyphs(mesh, atlas, rect.min + direction * outlineWidth, outline);
  const Vector4 tint = color * modulate;
  if (tint.w > 0) AddGlyphs(mesh, atlas, rect.min, tint);
}

void Text::AddGlyphs(UiMeshBuilder& mesh, const CpuTexture& atlas, const Vector2& origin, const Vector4& tint) const {
  for (const TextLayout::Glyph& glyph : layout_.Glyphs())
    mesh.Quad(&atlas, {origin + glyph.rect.min, origin + glyph.rect.max}, glyph.uv, tint);
}

}  // namespace hb
