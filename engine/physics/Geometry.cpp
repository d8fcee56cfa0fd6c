/*
 * Computes world poses, places collider shapes in the world, bounds them, and tests rays and
 * spheres against them. PlaceShape turns a size into a WorldShape with world axes; the bounds and
 * the tests then choose their formula by its type. Ray tests expect a unit direction, report no
 * hit for a ray starting inside, and write the contact only on a hit.
 */
#include "engine/physics/Geometry.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/Transform.h"

namespace hb {
namespace {

// Compared with a dot product for box faces, but with a squared sine for the capsule axis.
constexpr float kParallel = 1e-12f;

// Clips the ray against the three pairs of faces along the box's own axes: it enters at the latest
// entry, `tNear`, leaves at the earliest exit, `tFar`, and misses once entry passes exit. From 5
// units to the left of a box of half size 1, heading right, e = -5 and f = 1 give times 4 and 6,
// so it hits at 4.
bool RayBox(const Vector3& origin, const Vector3& direction, float maxDistance, const WorldShape& box,
            RayContact& contact) {
  const Vector3 m = origin - box.center;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = maxDistance;
  int nearAxis = 0;
  float nearSign = -1;
  for (int i = 0; i < 3; ++i) {
    const float e = glm::dot(box.axes[i], m);
    const float f = glm::dot(box.axes[i], direction);
    const float h = box.halfExtents[i];
    if (std::abs(f) < kParallel) {
      // A ray parallel to these faces never crosses them: it misses if it starts outside the pair,
      // and otherwise the other axes decide.
      if (std::abs(e) > h) return false;
      continue;
    }
    float t1 = (-h - e) / f;
    float t2 = (h - e) / f;
    float sign = -1;  // entering through the -h face
    // A ray running against the axis meets the +h face first, so the times swap and the normal
    // points along the axis.
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = sign;
    }
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar) return false;
  }
  if (tNear < 0) return false;  // starts inside, or the box is behind
  contact.distance = tNear;
  contact.normal = box.axes[nearAxis] * nearSign;
  return true;
}

// Solves t² + 2bt + c = 0, which holds only for a unit `direction`, and takes the smaller root.
// From 5 units away straight at a sphere of radius 1, b = -5 and c = 24 leave a discriminant of 1,
// so t = 4.
bool RaySphere(const Vector3& origin, const Vector3& direction, float maxDistance, const Vector3& center, float radius,
               RayContact& contact) {
  const Vector3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c < 0 || b > 0) return false;  // starts inside, or outside and heading away
  const float discriminant = b * b - c;
  if (discriminant < 0) return false;
  const float t = std::max(0.0f, -b - std::sqrt(discriminant));
  if (t > maxDistance) return false;
  contact.distance = t;
  contact.normal = (m + direction * t) / radius;
  return true;
}

bool RayCapsule(const Vector3& origin, const Vector3& direction, float maxDistance, const WorldShape& capsule,
                RayContact& contact) {
  const float r = capsule.radius;
  if (capsule.halfSegment <= 0) return RaySphere(origin, direction, maxDistance, capsule.center, r, contact);
  const Vector3& a = capsule.axes[0];
  const float length = capsule.halfSegment * 2;
  const Vector3 p = capsule.center - a * capsule.halfSegment;
  const Vector3 q = capsule.center + a * capsule.halfSegment;

  const Vector3 m = origin - p;
  const float md = glm::dot(m, a);
  const float u = Math::Clamp(md, 0.0f, length);
  const Vector3 fromAxis = m - a * u;
  // Measured from the nearest point of the segment, so it covers side and caps together. Without
  // it, a ray starting between the cap spheres could report hitting a cap from within.
  if (glm::dot(fromAxis, fromAxis) < r * r) return false;  // starts inside

  bool hit = false;
  // The side: an infinite cylinder, kept where the hit lies between the cap centres.
  const float dd = glm::dot(direction, a);
  // The squared sine of the angle between ray and axis. Near zero the ray runs along the axis and
  // only the caps can be hit.
  const float qa = 1 - dd * dd;
  if (qa > kParallel) {
    const float qb = glm::dot(m, direction) - md * dd;
    const float qc = glm::dot(m, m) - md * md - r * r;
    const float discriminant = qb * qb - qa * qc;
    if (discriminant >= 0) {
      const float t = (-qb - std::sqrt(discriminant)) / qa;
      // Where the hit lies along the axis, from 0 at `p` to `length` at `q`; beyond either end the
      // caps decide.
      const float y = md + t * dd;
      if (t >= 0 && t <= maxDistance && y >= 0 && y <= length) {
        contact.distance = t;
        contact.normal = (m + direction * t - a * y) / r;
        hit = true;
      }
    }
  }
  // The caps: the first hit of the union is the nearest of its parts' first hits.
  RayContact cap;
  for (const Vector3& end : {p, q})
    if (RaySphere(origin, direction, hit ? contact.distance : maxDistance, end, r, cap) &&
        (!hit || cap.distance < contact.distance)) {
      contact = cap;
      hit = true;
    }
  return hit;
}

}  // namespace

// Composes local transforms from the entity up to its root; each parent scales, then rotates, then
// shifts the position. A child at x = 1 under an unrotated parent at x = 10 with scale 2 lands at
// 12. Scales multiply per component, so shear from a stretched parent over a rotated child is not
// represented.
BodyPose WorldPose(const Transform& transform) {
  BodyPose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent()) {
    pose.position = parent->LocalPosition() + parent->LocalRotation() * (parent->LocalScale() * pose.position);
    pose.rotation = parent->LocalRotation() * pose.rotation;
    pose.scale = parent->LocalScale() * pose.scale;
  }
  return pose;
}

WorldShape PlaceShape(const ShapeSize& size, const Vector3& worldCenter, const Quaternion& rotation) {
  WorldShape shape;
  shape.type = size.type;
  shape.center = worldCenter;
  shape.halfExtents = size.halfExtents;
  shape.radius = size.radius;
  shape.halfSegment = size.halfSegment;
  const Vector3 local[3] = {kRight, kUp, kForward};
  if (size.type == ShapeType::Capsule) {
    // The other functions read axes[0] as the capsule's long axis, so the chosen one goes first
    // and the rest follow in cycle: axis 1 gives up, forward, right.
    shape.axes[0] = rotation * local[size.axis];
    shape.axes[1] = rotation * local[(size.axis + 1) % 3];
    shape.axes[2] = rotation * local[(size.axis + 2) % 3];
  } else {
    for (int i = 0; i < 3; ++i) shape.axes[i] = rotation * local[i];
  }
  return shape;
}

Aabb BoundsOf(const WorldShape& shape) {
  Vector3 extent;
  switch (shape.type) {
    case ShapeType::Box:
      // Sums each box axis's reach along the world axes: half extents of 1 turned 45 degrees about
      // y reach about 1.41 along x and z.
      extent = glm::abs(shape.axes[0]) * shape.halfExtents.x + glm::abs(shape.axes[1]) * shape.halfExtents.y +
               glm::abs(shape.axes[2]) * shape.halfExtents.z;
      break;
    case ShapeType::Sphere: extent = Vector3(shape.radius); break;
    case ShapeType::Capsule: extent = glm::abs(shape.axes[0]) * shape.halfSegment + Vector3(shape.radius); break;
  }
  return {shape.center - extent, shape.center + extent};
}

bool RayShape(const Vector3& origin, const Vector3& direction, float maxDistance, const WorldShape& shape,
              RayContact& contact) {
  switch (shape.type) {
    case ShapeType::Box: return RayBox(origin, direction, maxDistance, shape, contact);
    case ShapeType::Sphere: return RaySphere(origin, direction, maxDistance, shape.center, shape.radius, contact);
    case ShapeType::Capsule: return RayCapsule(origin, direction, maxDistance, shape, contact);
  }
  return false;
}

// Compares the squared distance from the sphere's centre to the shape with the squared reach;
// exact touching counts as overlap.
bool SphereOverlapsShape(const Vector3& center, float radius, const WorldShape& shape) {
  const Vector3 m = center - shape.center;
  switch (shape.type) {
    case ShapeType::Box: {
      float distanceSquared = 0;
      for (int i = 0; i < 3; ++i) {
        // Zero while the centre is between the two faces, so only the overshoot adds distance:
        // half extents of 1 and an offset of (2, 0.5, 0) in the box's axes give 1 + 0 + 0.
        const float outside = std::max(std::abs(glm::dot(shape.axes[i], m)) - shape.halfExtents[i], 0.0f);
        distanceSquared += outside * outside;
      }
      return distanceSquared <= radius * radius;
    }
    case ShapeType::Sphere: {
      const float reach = radius + shape.radius;
      return glm::dot(m, m) <= reach * reach;
    }
    case ShapeType::Capsule: {
      // Nearest point of the segment, as a signed distance from the capsule's centre; with a zero
      // `halfSegment` it is 0 and the test becomes the sphere one.
      const float along = Math::Clamp(glm::dot(m, shape.axes[0]), -shape.halfSegment, shape.halfSegment);
      const Vector3 fromAxis = m - shape.axes[0] * along;
      const float reach = radius + shape.radius;
      return glm::dot(fromAxis, fromAxis) <= reach * reach;
    }
  }
  return false;
}

}  // namespace hb
