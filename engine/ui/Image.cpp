#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hb {
namespace {

// The picture region shown by `sub`, a part of `rect` which shows `uv`.
UiRect SubUv(const UiRect& rect, const UiRect& uv, const UiRect& sub) {
  return {UiMeshBuilder::UvAt(rect, uv, {sub.min.x, sub.max.y}), UiMeshBuilder::UvAt(rect, uv, {sub.max.x, sub.min.y})};
}

// Point where a ray from the centre of the square [-1,1]^2 leaves it; the
// ray's direction is a compass angle in degrees (clockwise from up).
Vector2 SquareEdgeAt(float compassDegrees) {
  const float a = compassDegrees * Math::kDeg2Rad;
  const Vector2 d(std::sin(a), std::cos(a));
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

// Shrinks two opposite borders together so that they fit in `length`.
void FitBorders(float& a, float& b, float length) {
  if (a + b <= length || a + b <= 0) return;
  const float k = std::max(length, 0.0f) / (a + b);
  a *= k;
  b *= k;
}

FillOrigin ResolvedOrigin(FillMethod method, FillOrigin origin) {
  if (origin != FillOrigin::Auto) return origin;
  switch (method) {
    case FillMethod::Horizontal: return FillOrigin::Left;
    case FillMethod::Vertical: return FillOrigin::Bottom;
    case FillMethod::Radial360: return FillOrigin::Top;
  }
  return FillOrigin::Left;
}

}  // namespace

void Image::Build(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& modulate) {
  const Vector4 tint = color * modulate;
  if (tint.w <= 0) return;
  switch (type) {
    case ImageType::Simple: mesh.Quad(sprite.texture, AspectRect(rect), sprite.uv, tint); break;
    case ImageType::Sliced: BuildSliced(mesh, rect, tint); break;
    case ImageType::Filled: BuildFilled(mesh, AspectRect(rect), tint); break;
  }
}

UiRect Image::AspectRect(const UiRect& rect) const {
  if (!preserveAspect || sprite.texture == nullptr) return rect;
  const float pictureWidth = sprite.texture->width * std::fabs(sprite.uv.Width());
  const float pictureHeight = sprite.texture->height * std::fabs(sprite.uv.Height());
  if (pictureWidth <= 0 || pictureHeight <= 0 || rect.Width() <= 0 || rect.Height() <= 0) return rect;
  const float aspect = pictureWidth / pictureHeight;
  Vector2 size = rect.Size();
  if (size.x / size.y > aspect) {
    size.x = size.y * aspect;
  } else {
    size.y = size.x / aspect;
  }
  const Vector2 center = rect.Center();
  return {center - size * 0.5f, center + size * 0.5f};
}

void Image::BuildSliced(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& tint) const {
  const CpuTexture* texture = sprite.texture;
  if (texture == nullptr || texture->width <= 0 || texture->height <= 0) {
    mesh.Quad(texture, rect, sprite.uv, tint);
    return;
  }
  // Borders in canvas units, shrunk together when the rect is smaller than both.
  float left = sprite.border.x * borderScale, bottom = sprite.border.y * borderScale;
  float right = sprite.border.z * borderScale, top = sprite.border.w * borderScale;
  FitBorders(left, right, rect.Width());
  FitBorders(bottom, top, rect.Height());
  const float du = 1.0f / texture->width, dv = 1.0f / texture->height;
  const UiRect& uv = sprite.uv;
  const std::array<float, 4> xs{rect.min.x, rect.min.x + left, rect.max.x - right, rect.max.x};
  const std::array<float, 4> ys{rect.min.y, rect.min.y + bottom, rect.max.y - top, rect.max.y};
  const std::array<float, 4> us{uv.min.x, uv.min.x + sprite.border.x * du, uv.max.x - sprite.border.z * du, uv.max.x};
  // Texture rows run downwards: the rect's bottom edge is the region's last row.
  const std::array<float, 4> vs{uv.max.y, uv.max.y - sprite.border.y * dv, uv.min.y + sprite.border.w * dv, uv.min.y};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      mesh.Quad(texture, {{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}},
                {{us[col], vs[row + 1]}, {us[col + 1], vs[row]}}, tint);
    }
  }
}

void Image::BuildFilled(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& tint) const {
  const float amount = Math::Clamp01(fillAmount);
  if (!(amount > 0)) return;  // also refuses NaN
  const FillOrigin origin = ResolvedOrigin(fillMethod, fillOrigin);
  UiRect part = rect;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (origin == FillOrigin::Right) {
        part.min.x = rect.max.x - rect.Width() * amount;
      } else {
        part.max.x = rect.min.x + rect.Width() * amount;
      }
      break;
    case FillMethod::Vertical:
      if (origin == FillOrigin::Top) {
        part.min.y = rect.max.y - rect.Height() * amount;
      } else {
        part.max.y = rect.min.y + rect.Height() * amount;
      }
      break;
    case FillMethod::Radial360: BuildRadial(mesh, rect, tint, amount); return;
  }
  mesh.Quad(sprite.texture, part, SubUv(rect, sprite.uv, part), tint);
}

void Image::BuildRadial(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& tint, float amount) const {
  float start = 0;
  switch (ResolvedOrigin(fillMethod, fillOrigin)) {
    case FillOrigin::Right: start = 90; break;
    case FillOrigin::Bottom: start = 180; break;
    case FillOrigin::Left: start = 270; break;
    default: start = 0; break;
  }
  const float direction = fillClockwise ? 1.0f : -1.0f;
  const float sweep = 360.0f * amount;

  // The pie is cut out of the rect itself, so its outline runs along the
  // edges: the start point, every corner passed, the end point. Angles are
  // measured in the rect's unit square, so 0.25 covers exactly one quadrant.
  std::array<Vector2, 7> square{};
  int count = 0;
  square[count++] = {0, 0};
  square[count++] = SquareEdgeAt(start);
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
    if (corner < sweep) square[count++] = SquareEdgeAt(start + direction * corner);
  square[count++] = SquareEdgeAt(start + direction * sweep);

  std::array<Vector2, 7> points{};
  std::array<Vector2, 7> uvs{};
  const Vector2 center = rect.Center();
  const Vector2 half = rect.Size() * 0.5f;
  for (int i = 0; i < count; ++i) {
    points[i] = center + square[i] * half;
    uvs[i] = UiMeshBuilder::UvAt(rect, sprite.uv, points[i]);
  }
  mesh.Fan(sprite.texture, std::span(points.data(), count), std::span(uvs.data(), count), tint);
}

}  // namespace hb
