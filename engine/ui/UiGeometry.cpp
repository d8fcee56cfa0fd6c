/*
 * Holds the maths that takes interface geometry from an element's own space to canvas units and on
 * to window pixels. UiMatrix composes and inverts the maps, UiPlacement uses them for corners,
 * bounds and hit tests, and UiMeshBuilder applies the current one to each vertex it appends.
 * SetPlacement therefore has to come before the shapes it should affect. Quad and Fan both reserve
 * their indices in a batch first, then add vertices and indices.
 */
#include "engine/ui/UiGeometry.h"

#include <cmath>

namespace hb {
namespace {
// Below this a rectangle's area scale counts as zero (scaled out of sight).
constexpr float kDegenerateDeterminant = 1e-10f;
}  // namespace

UiMatrix UiMatrix::operator*(const UiMatrix& inner) const {
  UiMatrix m;
  // The axes are directions, so they take only the linear part; the origin is a point and goes
  // through the whole map.
  m.x = x * inner.x.x + y * inner.x.y;
  m.y = x * inner.y.x + y * inner.y.y;
  m.origin = Apply(inner.origin);
  return m;
}

UiMatrix UiMatrix::Inverse() const {
  const float d = Determinant();
  UiMatrix m;
  m.x = Vector2(y.y, -x.y) / d;
  m.y = Vector2(-y.x, x.x) / d;
  // Chosen so that the old origin maps back to zero. For scale 2 and origin (10, 0), the inverse
  // has scale 0.5 and origin (-5, 0), which takes (14, 0) to (2, 0).
  m.origin = -(m.x * origin.x + m.y * origin.y);
  return m;
}

UiMatrix UiMatrix::TranslateRotateScale(const Vector2& translation, float radians, const Vector2& scale) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  UiMatrix m;
  m.x = Vector2(c, s) * scale.x;
  m.y = Vector2(-s, c) * scale.y;
  m.origin = translation;
  return m;
}

std::array<Vector2, 4> UiPlacement::Corners() const {
  return {toCanvas.Apply(rect.min), toCanvas.Apply({rect.max.x, rect.min.y}), toCanvas.Apply(rect.max),
          toCanvas.Apply({rect.min.x, rect.max.y})};
}

UiRect UiPlacement::Bounds() const {
  const auto corners = Corners();
  // Starts from a real corner, not from zero, so bounds away from the canvas origin don't stretch
  // to include it.
  UiRect bounds{corners[0], corners[0]};
  for (const Vector2& c : corners) {
    bounds.min = glm::min(bounds.min, c);
    bounds.max = glm::max(bounds.max, c);
  }
  return bounds;
}

bool UiPlacement::IsDegenerate() const { return std::fabs(toCanvas.Determinant()) < kDegenerateDeterminant; }

bool UiPlacement::Contains(const Vector2& canvasPoint) const {
  // Must come first, because Inverse divides by the determinant. Testing in local space keeps a
  // rotated element's hit area exact, where Bounds would include the empty corners.
  if (IsDegenerate()) return false;
  return rect.Contains(toCanvas.Inverse().Apply(canvasPoint));
}

float UiMeshBuilder::PixelsPerLocalUnit() const {
  // The root of the area scale is the geometric mean of the two axes: scales 2 and 0.5 give 1. The
  // absolute value allows for mirrored placements.
  return pixelsPerUnit_ * std::sqrt(std::fabs(toCanvas_.Determinant()));
}

Vector2 UiMeshBuilder::UvAt(const UiRect& rect, const UiRect& uv, const Vector2& p) {
  const Vector2 size = rect.Size();
  // A side of zero length yields fraction 0 instead of a division by zero.
  const float fx = size.x != 0 ? (p.x - rect.min.x) / size.x : 0;
  const float fy = size.y != 0 ? (p.y - rect.min.y) / size.y : 0;
  // Picture rows run top to bottom while canvas y runs up.
  return {uv.min.x + fx * (uv.max.x - uv.min.x), uv.max.y - fy * (uv.max.y - uv.min.y)};
}

uint32_t UiMeshBuilder::AddVertex(const Vector2& local, const Vector2& uv, const Vector4& color) {
  const Vector2 canvas = toCanvas_.Apply(local);
  const auto index = static_cast<uint32_t>(list_.vertices.size());
  // Flips y: with a window height of 800 and 2 pixels per unit, canvas y 100 lands at pixel row
  // 600.
  list_.vertices.push_back({Vector2(canvas.x * pixelsPerUnit_, windowHeight_ - canvas.y * pixelsPerUnit_), uv, color});
  return index;
}

void UiMeshBuilder::BeginIndices(const CpuTexture* texture, uint32_t indexCount) {
  // Only the last batch is extended, so textures A, B, A make three batches and keep the paint
  // order. The start is the current index count, so callers must reserve before appending, and
  // then append exactly indexCount indices.
  if (list_.batches.empty() || list_.batches.back().texture != texture)
    list_.batches.push_back({texture, static_cast<uint32_t>(list_.indices.size()), 0});
  list_.batches.back().indexCount += indexCount;
}

void UiMeshBuilder::Quad(const CpuTexture* texture, const UiRect& rect, const UiRect& uv, const Vector4& color) {
  BeginIndices(texture, 6);
  // The rect's bottom edge takes uv.max.y, because picture rows run downwards. The two triangles
  // share the diagonal from a to c.
  const uint32_t a = AddVertex(rect.min, {uv.min.x, uv.max.y}, color);
  const uint32_t b = AddVertex({rect.max.x, rect.min.y}, uv.max, color);
  const uint32_t c = AddVertex(rect.max, {uv.max.x, uv.min.y}, color);
  const uint32_t d = AddVertex({rect.min.x, rect.max.y}, uv.min, color);
  list_.indices.insert(list_.indices.end(), {a, b, c, a, c, d});
}

void UiMeshBuilder::Fan(const CpuTexture* texture, std::span<const Vector2> points, std::span<const Vector2> uvs,
                        const Vector4& color) {
  // Rejected before BeginIndices, so bad input leaves no batch behind. Five points give three
  // triangles and nine indices.
  if (points.size() < 3 || uvs.size() != points.size()) return;
  const auto triangles = static_cast<uint32_t>(points.size() - 2);
  BeginIndices(texture, triangles * 3);
  const uint32_t first = AddVertex(points[0], uvs[0], color);
  for (size_t i = 1; i < points.size(); ++i) AddVertex(points[i], uvs[i], color);
  for (uint32_t i = 0; i < triangles; ++i)
    list_.indices.insert(list_.indices.end(), {first, first + i + 1, first + i + 2});
}

}  // namespace hb
