#pragma once

// Internal to engine/physics (and its tests): the Bullet side of the physics
// components. Game code never includes this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace hb {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Quaternion& rotation, const Vector3& position) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 ToVector3(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion ToQuaternion(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// A Bullet shape of the given world-unit size, centred on its origin.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeSize& size);

// What every step reads of a collider that did not change comes first, in a
// few cache lines: the world reads each collider's state every step, and the
// Bullet object behind them is needed only when something changed.
struct ColliderState {
  static constexpr int kChainCapacity = 8;

  // Its entity's transform and every ancestor, with their versions, at the
  // last full read of its placement, and the body index that read used: while
  // all of them hold, `pose` and `body` are still right. A chain longer than
  // kChainCapacity is not kept (chainLength 0), so it is read every step.
  std::pair<const Transform*, std::uint64_t> chain[kChainCapacity] = {};
  int chainLength = 0;
  std::uint64_t bodiesVersion = 0;
  Rigidbody* body = nullptr;  // the body it moves with
  BodyPose pose;              // the entity's pose at the last sync
  ShapeSize size;             // what `shape` was built from
  Vector3 center{0, 0, 0};    // Collider::center at the last sync
  int layer = 0;
  bool isTrigger = false;
  float friction = 0.5f;
  std::uint64_t serial = 0;  // order of joining the world: orders contacts and results
  std::unique_ptr<btCollisionShape> shape;
  WorldShape world;
  int gridId = -1;
  // The contact pass during or after which its placement, shape or role last
  // changed: pairs of colliders unchanged since the previous pass keep its result.
  std::uint64_t changedInPass = 0;
  btTransform inBody = btTransform::getIdentity();  // solid on a body: placement in the body's frame
  bool inWorld = false;
  // Trigger on a continuous body: where the last contact test saw it.
  bool hasSweepStart = false;
  btTransform sweepStart = btTransform::getIdentity();
  Aabb sweepStartBounds;
  // At the collider's world pose. It is in the Bullet world only for a static
  // solid; otherwise it serves the exact trigger tests. Declared after `shape`,
  // so it is destroyed before the shape it points at.
  btCollisionObject object;
};

// The Rigidbody fields a rebuild of the Bullet body depends on.
struct BodySettings {
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0;
  float angularDrag = 0;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  std::optional<Vector3> centerOfMass;
  bool continuousCollision = false;

  bool operator==(const BodySettings&) const = default;
};

struct BodyState {
  std::uint64_t serial = 0;
  btDefaultMotionState motion;
  btEmptyShape emptyShape;  // the shape of a body without solid colliders
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // solid and trigger colliders moving with it, in joining order
  BodySettings applied;
  // Centre of mass from the entity's origin, in the entity's rotated frame, world units.
  Vector3 comOffset{0, 0, 0};
  BodyPose pose;  // the entity's pose at the last sync or write-back
  // Bullet's pose of the body when last placed or written back: a step that
  // leaves it there writes nothing back.
  btTransform placed = btTransform::getIdentity();
  int version = 0;  // counts rebuilds: joints re-anchor after one
  bool inWorld = false;
};

struct JointSettings {
  Vector3 anchor{0, 0, 0};
  Vector3 axis{0, 0, 0};
  Vector3 connectedAnchor{0, 0, 0};
  bool useLimits = false;
  JointLimits limits;
  const Rigidbody* own = nullptr;
  const Rigidbody* other = nullptr;
  int ownVersion = -1;
  int otherVersion = -1;

  bool operator==(const JointSettings&) const = default;
};

struct JointState {
  std::unique_ptr<btHingeConstraint> constraint;
  JointSettings applied;
  // Rotation of the hinge frame on the other side (world, or the other
  // body's frame), kept from when the joint was first made so the angle's
  // zero survives re-anchoring.
  std::optional<Quaternion> otherFrame;
  bool anchorConfigured = false;  // autoConfigureConnectedAnchor has been applied
  bool reportedMissingBody = false;
};

const ColliderState* StateOf(const Collider& collider);

}  // namespace hb
