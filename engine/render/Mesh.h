#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

// Axis-aligned box in the mesh's own space.
struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};

  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Size() const { return max - min; }
};

// Triangle mesh, CPU side. The renderer keeps the GPU copy and refreshes it when
// the version moves, reusing its buffers while the new data fits.
//
// Arrays are plain data: edit them, then call MarkChanged(). normals, colors and
// uvs hold one entry per position or are empty (defaults: up, white, (0,0)).
// Triangles are wound so that cross(b - a, c - a) points out of the front face.
// uv (0,0) is the top left of a texture.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector4> colors;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;

  // Empties the arrays, keeping their storage for a rebuild.
  void Clear();
  // Call after editing the arrays: recomputes the bounds and moves the version.
  void MarkChanged();
  uint32_t Version() const { return version_; }
  const Bounds& GetBounds() const { return bounds_; }

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }

  // Adds `part` placed by `transform` (normals follow, a mirroring transform
  // keeps the winding), tinted by `color`. Every array of the result is filled.
  void Append(const Mesh& part, const Matrix4& transform = Matrix4(1), const Vector4& color = Vector4(1));
  // Gives every vertex one colour.
  void SetColor(const Vector4& color);

  // Empty when the arrays are consistent; otherwise what is wrong, naming the array.
  std::string Validate() const;

 private:
  uint32_t version_ = 1;
  Bounds bounds_;
};

}  // namespace hb
