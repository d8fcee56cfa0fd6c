#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace hb {

class Transform;

// World placement of an entity: position, rotation and lossy scale, composed
// up the parent chain the way Transform composes them.
struct BodyPose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};

  bool operator==(const BodyPose&) const = default;
  Vector3 TransformPoint(const Vector3& local) const { return position + rotation * (scale * local); }
};

BodyPose WorldPose(const Transform& transform);

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

// A collider's dimensions in world units (scale applied), before placement.
struct ShapeSize {
  ShapeType type = ShapeType::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere and capsule
  float halfSegment = 0;                  // capsule: half the distance between the cap centres
  int axis = 1;                           // capsule: local axis, 0 = x, 1 = y, 2 = z

  bool operator==(const ShapeSize&) const = default;
};

// A collider's shape placed in the world, with the scale already applied.
struct WorldShape {
  ShapeType type = ShapeType::Box;
  Vector3 center{0, 0, 0};  // world centre
  // Box: its three world unit axes. Capsule: axes[0] is the unit direction from one cap centre to the other.
  Vector3 axes[3] = {kRight, kUp, kForward};
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere and capsule
  float halfSegment = 0;                  // capsule: half the distance between the cap centres
};

struct Aabb {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }
  Aabb Merged(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
};

// The shape of `size` centred on `worldCenter`, turned by `rotation`.
WorldShape PlaceShape(const ShapeSize& size, const Vector3& worldCenter, const Quaternion& rotation);
Aabb BoundsOf(const WorldShape& shape);

// Where a ray first meets a shape: distance along the unit direction and the outward normal there.
struct RayContact {
  float distance = 0;
  Vector3 normal{0, 0, 0};
};

// Ray (unit `direction`) against a shape, hits within [0, maxDistance]. A ray
// that starts inside the shape does not hit it.
bool RayShape(const Vector3& origin, const Vector3& direction, float maxDistance, const WorldShape& shape,
              RayContact& contact);

// Whether a sphere touches or overlaps a shape.
bool SphereOverlapsShape(const Vector3& center, float radius, const WorldShape& shape);

}  // namespace hb
