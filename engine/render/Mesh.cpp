/*
 * Builds and checks triangle geometry held in parallel per-vertex arrays plus an index list.
 * Appending places a part's vertices after the existing ones, shifts its indices to match and ends
 * by refreshing the bounds and version. Clearing and recolouring touch just the arrays, so the
 * caller follows them with MarkChanged.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>

namespace hb {

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  colors.clear();
  uvs.clear();
  indices.clear();
}

void Mesh::MarkChanged() {
  ++version_;
  if (positions.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex rather than the origin keeps a mesh that lies away from (0,0,0)
  // from getting a box stretched to it.
  bounds_.min = bounds_.max = positions.front();
  for (const Vector3& p : positions) {
    bounds_.min = glm::min(bounds_.min, p);
    bounds_.max = glm::max(bounds_.max, p);
  }
}

void Mesh::Append(const Mesh& part, const Matrix4& transform, const Vector4& color) {
  const size_t base = positions.size();
  const size_t count = part.positions.size();
  // Earlier content without the optional arrays gets their defaults first.
  normals.resize(base, kUp);
  colors.resize(base, Vector4(1));
  uvs.resize(base, Vector2(0));

  const glm::mat3 linear(transform);
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 turns
  // (1,1,0) into (0.5,1,0) before it is normalised.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  const bool mirrored = glm::determinant(linear) < 0;
  for (size_t i = 0; i < count; ++i) {
    positions.push_back(Vector3(transform * Vector4(part.positions[i], 1)));
    const Vector3 n = i < part.normals.size() ? part.normals[i] : kUp;
    const Vector3 placed = normalMatrix * n;
    const float length = glm::length(placed);
    normals.push_back(length > 1e-12f ? placed / length : n);
    colors.push_back((i < part.colors.size() ? part.colors[i] : Vector4(1)) * color);
    uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vector2(0));
  }
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    const uint32_t a = part.indices[t] + static_cast<uint32_t>(base);
    const uint32_t b = part.indices[t + 1] + static_cast<uint32_t>(base);
    const uint32_t c = part.indices[t + 2] + static_cast<uint32_t>(base);
    indices.push_back(a);
    // A negative determinant flips the winding, so swapping two corners keeps the front face
    // outward.
    indices.push_back(mirrored ? c : b);
    indices.push_back(mirrored ? b : c);
  }
  MarkChanged();
}

void Mesh::SetColor(const Vector4& color) { colors.assign(positions.size(), color); }

std::string Mesh::Validate() const {
  const size_t count = positions.size();
  const auto sized = [count](size_t size) { return size == 0 || size == count; };
  if (!sized(normals.size())) return fmt::format("normals has {} entries, expected 0 or {}", normals.size(), count);
  if (!sized(colors.size())) return fmt::format("colors has {} entries, expected 0 or {}", colors.size(), count);
  if (!sized(uvs.size())) return fmt::format("uvs has {} entries, expected 0 or {}", uvs.size(), count);
  if (indices.size() % 3 != 0) return fmt::format("indices has {} entries, expected a multiple of 3", indices.size());
  const auto worst = std::max_element(indices.begin(), indices.end());
  // The largest index stands for all of them; an empty list yields end(), which must not be
  // dereferenced.
  if (worst != indices.end() && *worst >= count)
    return fmt::format("indices refers to vertex {}, expected below {}", *worst, count);
  return {};
}

}  // namespace hb
