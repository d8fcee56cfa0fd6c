#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Layers.h"

namespace hb {

// Many level rays from one point, each at most `reach` long, against the solid
// colliders on one mask: a view cone casts about fifty of them a rebuild. The
// shapes they may meet are gathered once (Gather), nearest first, and each ray
// (Cast) tests them in that order until the next lies beyond its nearest hit,
// skipping those whose bounds it does not cross, instead of walking the query
// grid's cells. A cast answers exactly as Physics::Raycast does for the same ray (hit
// or not, the nearest hit's point and distance), for the world as the queries
// saw it at Gather: gather again after colliders move.
//
// Level means a direction with y == 0 (Math::DirectionOfYaw gives such);
// any other direction is handed to Physics::Raycast.
class RayFan {
 public:
  struct Hit {
    Vector3 point{0, 0, 0};
    float distance = 0;  // from the origin to `point`
  };

  // Gathers the solid colliders on `mask` that a level ray from `origin` of
  // at most `reach` units may meet. Allocates only when the list must grow.
  void Gather(const Vector3& origin, float reach, LayerMask mask);
  // The nearest hit of the ray from the gathered origin along `direction`
  // (need not be unit length), as Physics::Raycast(origin, direction, reach, mask).
  bool Cast(const Vector3& direction, Hit& hit) const;
  const Vector3& Origin() const { return origin_; }

 private:
  struct Candidate {
    WorldShape shape;
    // Its bounds on the ground plane relative to the origin, widened so float
    // noise never culls a ray that the exact test would let hit, and their
    // distance from the origin (0 when it stands inside them).
    float lowX = 0, lowZ = 0, highX = 0, highZ = 0;
    float distance = 0;
  };

  bool gathered_ = false;  // a finite reach from a finite origin in a world
  Vector3 origin_{0, 0, 0};
  float reach_ = 0;
  LayerMask mask_ = 0;
  std::vector<Candidate> candidates_;
};

}  // namespace hb
