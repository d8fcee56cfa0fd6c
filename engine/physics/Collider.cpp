/*
 * Joins colliders to the physics world as they are enabled and works out their world-unit sizes.
 * The body and bounds they report are read from `state_`, with null or an empty box when there is
 * none. The SizeFor methods take absolute values, so a mirrored scale gives the same volume.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {

Collider::Collider() = default;

// Defined here because deleting `state_` needs the full ColliderState.
Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Ensure().Register(*this); }

void Collider::OnDisable() {
  if (state_ && PhysicsWorld::Current() != nullptr) PhysicsWorld::Current()->Unregister(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return state_ ? state_->body : nullptr; }

Aabb Collider::Bounds() const { return state_ ? BoundsOf(state_->world) : Aabb{}; }

const ColliderState* StateOf(const Collider& collider) { return collider.state_.get(); }

ShapeSize BoxCollider::SizeFor(const Vector3& lossyScale) const {
  ShapeSize shape;
  shape.type = ShapeType::Box;
  shape.halfExtents = glm::abs(lossyScale * size) * 0.5f;
  return shape;
}

ShapeSize SphereCollider::SizeFor(const Vector3& lossyScale) const {
  const Vector3 scale = glm::abs(lossyScale);
  ShapeSize shape;
  shape.type = ShapeType::Sphere;
  shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  return shape;
}

ShapeSize CapsuleCollider::SizeFor(const Vector3& lossyScale) const {
  const Vector3 scale = glm::abs(lossyScale);
  const int k = static_cast<int>(axis);
  ShapeSize shape;
  shape.type = ShapeType::Capsule;
  shape.axis = k;
  shape.radius = std::abs(radius) * std::max(scale[(k + 1) % 3], scale[(k + 2) % 3]);
  // Half the straight part between the cap centres. At scale 1, height 2 and radius 0.5 give 1 -
  // 0.5 = 0.5; height 0.8 gives -0.1, raised to 0, a sphere.
  shape.halfSegment = std::max(0.0f, std::abs(height) * scale[k] * 0.5f - shape.radius);
  return shape;
}

}  // namespace hb
