#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace hb {

// A box in world space: the cube from (-0.5, -0.5, -0.5) to (0.5, 0.5, 0.5)
// carried by `toWorld`. Any affine placement works (rotation, non-uniform or
// mirrored scale).
struct NavBox {
  Matrix4 toWorld{1.0f};

  static NavBox FromCenterSize(const Vector3& center, const Vector3& size,
                               const Quaternion& rotation = Quaternion(1, 0, 0, 0));
  // The eight corners in world space.
  void Corners(Vector3 (&corners)[8]) const;
};

// A walkable triangle in world space, wound so that (b - a) x (c - a) points
// up (+y). A triangle wound the other way faces down and is never walkable.
struct NavTriangle {
  Vector3 a, b, c;
};

// The geometry one navigation mesh is built from, all in world space.
// Walkable boxes count by their top faces (their sides and bottoms are too
// steep), obstacle boxes are carved out of whatever walkable surface they
// stand on or hang over too low.
struct NavBuildInput {
  std::vector<NavBox> walkableBoxes;
  std::vector<NavTriangle> walkableTriangles;
  std::vector<NavBox> obstacleBoxes;

  void Clear();
};

}  // namespace hb
