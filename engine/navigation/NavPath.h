#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace hb {

// What a path query found.
enum class NavPathStatus {
  // The path reaches the polygon nearest to the target.
  Complete,
  // The target cannot be reached; the path ends at the reachable point closest to it.
  Partial,
  // No path: no mesh, or the start or the target is not near the mesh.
  None,
};

// A path between two points: its status and its corners (the straight path,
// from the start point on the mesh to its end). Keep one and reuse it: its
// corner storage is reserved once, so repeated queries do not allocate.
struct NavPath {
  NavPath();

  NavPathStatus status = NavPathStatus::None;
  std::vector<Vector3> corners;

  void Clear();
  // Length along the corners.
  float Length() const;
};

// The nearest point on the mesh found by a sample.
struct NavHit {
  Vector3 position{0, 0, 0};
  // From the sampled point to `position`.
  float distance = 0;
};

}  // namespace hb
