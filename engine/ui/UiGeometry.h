#pragma once

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

#include <array>
#include <span>

namespace hb {

// An axis-aligned rectangle. In canvas space: canvas units, y up. As a picture
// region: texture coordinates with (0,0) at the picture's top left.
struct UiRect {
  Vector2 min{0, 0};
  Vector2 max{0, 0};

  Vector2 Size() const { return max - min; }
  Vector2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  bool Contains(const Vector2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A 2-D affine map: p -> origin + x * p.x + y * p.y.
struct UiMatrix {
  Vector2 x{1, 0};
  Vector2 y{0, 1};
  Vector2 origin{0, 0};

  Vector2 Apply(const Vector2& p) const { return origin + x * p.x + y * p.y; }
  // This map applied after `inner`.
  UiMatrix operator*(const UiMatrix& inner) const;
  float Determinant() const { return x.x * y.y - y.x * x.y; }
  // Only meaningful when the determinant is not zero.
  UiMatrix Inverse() const;
  // Scale, then rotate (radians, counter-clockwise with y up), then translate.
  static UiMatrix TranslateRotateScale(const Vector2& translation, float radians, const Vector2& scale);
};

// Where an element sits: its rectangle in its own space (the pivot at the
// origin) and the map from that space to canvas units.
struct UiPlacement {
  UiMatrix toCanvas;
  UiRect rect;

  // Corners in canvas units: bottom left, bottom right, top right, top left.
  std::array<Vector2, 4> Corners() const;
  // Axis-aligned bounds of the corners, in canvas units.
  UiRect Bounds() const;
  Vector2 CanvasCenter() const { return toCanvas.Apply(rect.Center()); }
  // Zero scale on an axis: nothing to draw or touch.
  bool IsDegenerate() const;
  bool Contains(const Vector2& canvasPoint) const;
};

// Appends interface triangles to a draw list. Geometry is given in the space
// of the current placement, converted to window pixels (origin top left,
// y down) on the way in; consecutive triangles of one texture share a batch.
class UiMeshBuilder {
 public:
  // `pixelsPerUnit`: window pixels per canvas unit; `windowHeight` flips y.
  UiMeshBuilder(UiDrawList& list, float pixelsPerUnit, float windowHeight)
      : list_(list), pixelsPerUnit_(pixelsPerUnit), windowHeight_(windowHeight) {}

  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Window pixels per unit of the current placement's space (its scale included).
  float PixelsPerLocalUnit() const;
  void SetPlacement(const UiMatrix& toCanvas) { toCanvas_ = toCanvas; }

  // A rectangle showing the picture region `uv` upright (its top at rect.max.y).
  void Quad(const CpuTexture* texture, const UiRect& rect, const UiRect& uv, const Vector4& color);
  // A convex polygon as a fan around points[0]; uvs has one entry per point.
  void Fan(const CpuTexture* texture, std::span<const Vector2> points, std::span<const Vector2> uvs,
           const Vector4& color);

  // Texture coordinate at point p of `rect`, which shows region `uv` upright.
  static Vector2 UvAt(const UiRect& rect, const UiRect& uv, const Vector2& p);

 private:
  uint32_t AddVertex(const Vector2& local, const Vector2& uv, const Vector4& color);
  // Makes room for `indexCount` indices drawn with `texture`.
  void BeginIndices(const CpuTexture* texture, uint32_t indexCount);

  UiDrawList& list_;
  float pixelsPerUnit_;
  float windowHeight_;
  UiMatrix toCanvas_;
};

}  // namespace hb
