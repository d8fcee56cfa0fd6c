#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

namespace hb {

class Rigidbody;
struct ColliderState;

// A collision volume on its entity's layer. Solid colliders block bodies and
// rays; triggers block nothing and report contacts instead: after each physics
// step every component on both entities gets OnTriggerEnter(other collider)
// when a trigger starts touching another collider and OnTriggerExit when it
// stops (see PhysicsWorld for the timing rules).
//
// A collider follows its entity: changes to the transform (position, rotation,
// lossy scale, parent) and to the fields below reach the physics world at the
// next step or Physics::SyncTransforms(). Enabling the component or activating
// the entity adds it to the world; disabling, deactivating or destroying removes it.
//
// A collider on an entity with a Rigidbody, or below one, moves with that body;
// otherwise it is static (it may still be moved through its transform).
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  // Centre of the volume in the entity's local space.
  Vector3 center{0, 0, 0};
  // Surface friction coefficient; Bullet multiplies the two touching values.
  // A body uses the mean of its solid colliders' values.
  float friction = 0.5f;

  // The body it moves with (the nearest enabled Rigidbody on its entity or an
  // ancestor), or nullptr for a static collider or one outside the world.
  Rigidbody* AttachedRigidbody() const;
  // World bounds as of the last sync; an empty box at the origin when outside the world.
  Aabb Bounds() const;
  // The volume's size in world units for a given lossy scale of its entity.
  virtual ShapeSize SizeFor(const Vector3& lossyScale) const = 0;

 protected:
  Collider();
  // Joins the world while active and enabled (OnDisable also precedes destruction).
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  friend const ColliderState* StateOf(const Collider& collider);
  std::unique_ptr<ColliderState> state_;
};

// A box of `size` (local units) around `center`.
class BoxCollider final : public Collider {
 public:
  Vector3 size{1, 1, 1};
  ShapeSize SizeFor(const Vector3& lossyScale) const override;
};

// A sphere; the largest scale component scales its radius.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  ShapeSize SizeFor(const Vector3& lossyScale) const override;
};

// A capsule along a local axis: `height` is its full length, caps included
// (a height below twice the radius gives a sphere).
class CapsuleCollider final : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2;
  Axis axis = Axis::Y;
  ShapeSize SizeFor(const Vector3& lossyScale) const override;
};

}  // namespace hb
