#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Math::Clamp01(v) * 255.0f)); }

void Put(CpuTexture& texture, int x, int y, const Vector3& rgb, float alpha) {
  uint8_t* p = &texture.rgba[(static_cast<size_t>(y) * texture.width + x) * 4];
  p[0] = ToByte(rgb.x);
  p[1] = ToByte(rgb.y);
  p[2] = ToByte(rgb.z);
  p[3] = ToByte(alpha);
}

CpuTexture Blank(int width, int height) {
  CpuTexture texture;
  texture.width = std::max(width, 1);
  texture.height = std::max(height, 1);
  texture.rgba.assign(static_cast<size_t>(texture.width) * texture.height * 4, 0);
  return texture;
}

// Signed distance from p to a rounded box centred at the origin (negative inside).
float RoundedBoxDistance(const Vector2& p, const Vector2& half, float radius) {
  const Vector2 q = glm::abs(p) - (half - Vector2(radius));
  return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace

CpuTexture MakeRoundedRectTexture(const RoundedRectStyle& style) {
  CpuTexture texture = Blank(style.width, style.height);
  const Vector2 half(texture.width * 0.5f, texture.height * 0.5f);
  const float radius = Math::Clamp(style.cornerRadius, 0.0f, std::min(half.x, half.y));
  const float border = std::max(style.borderWidth, 0.0f);
  // The shape is mirror-symmetric (exactly: pixel centres mirror to the same
  // distance), so the left half of each row is computed and copied to the
  // right, and with one fill colour the top half of the rows to the bottom.
  // A sliced panel's picture is nearly all rim, so no pixel comes cheap otherwise.
  const int width = texture.width;
  const int computedColumns = (width + 1) / 2;
  const bool evenFill = style.fillTop == style.fillBottom;
  const int computedRows = evenFill ? (texture.height + 1) / 2 : texture.height;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < computedRows; ++y) {
    const float t = texture.height > 1 ? y / float(texture.height - 1) : 0;
    const Vector4 fill = style.fillTop + (style.fillBottom - style.fillTop) * t;
    uint8_t* row = &texture.rgba[y * rowBytes];
    for (int x = 0; x < computedColumns; ++x) {
      const float d = RoundedBoxDistance(Vector2(x + 0.5f, y + 0.5f) - half, half, radius);
      const float outside = Math::Clamp01(0.5f - d);
      const float inside = border > 0 ? Math::Clamp01(0.5f - (d + border)) : 1.0f;
      // Blend fill and border premultiplied, then undo it; pixels past the
      // edge keep the edge's colour so filtering leaves no dark fringe.
      const Vector4 mixed =
          Vector4(Vector3(fill) * fill.w, fill.w) * inside +
          Vector4(Vector3(style.borderColor) * style.borderColor.w, style.borderColor.w) * (1 - inside);
      const Vector3 rgb = mixed.w > 0 ? Vector3(mixed) / mixed.w : Vector3(fill);
      Put(texture, x, y, rgb, mixed.w * outside);
      std::copy_n(row + static_cast<size_t>(x) * 4, 4, row + static_cast<size_t>(width - 1 - x) * 4);
    }
  }
  for (int y = computedRows; y < texture.height; ++y)
    std::copy_n(&texture.rgba[(texture.height - 1 - y) * rowBytes], rowBytes, &texture.rgba[y * rowBytes]);
  return texture;
}

CpuTexture MakeCircleTexture(int diameter, const Vector4& fill, float borderWidth, const Vector4& borderColor) {
  RoundedRectStyle style;
  style.width = style.height = diameter;
  style.cornerRadius = diameter * 0.5f;
  style.borderWidth = borderWidth;
  style.borderColor = borderColor;
  style.fillTop = style.fillBottom = fill;
  return MakeRoundedRectTexture(style);
}

CpuTexture MakeGlowTexture(int diameter, const Vector4& color) {
  CpuTexture texture = Blank(diameter, diameter);
  const float radius = texture.width * 0.5f;
  for (int y = 0; y < texture.height; ++y)
    for (int x = 0; x < texture.width; ++x) {
      const float r = glm::length(Vector2(x + 0.5f - radius, y + 0.5f - radius)) / radius;
      const float t = Math::Clamp01(1 - r);
      Put(texture, x, y, Vector3(color), color.w * t * t);
    }
  return texture;
}

Sprite SlicedSprite(const CpuTexture& texture, float border) {
  Sprite sprite;
  sprite.texture = &texture;
  sprite.border = Vector4(border);
  return sprite;
}

}  // namespace hb
