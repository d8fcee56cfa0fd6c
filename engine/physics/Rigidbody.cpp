/*
 * Joins a body to the physics world while its component is enabled, and reads its centre of mass
 * from the state held for it there.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace hb {

Rigidbody::Rigidbody() = default;

// Defined here, where BodyState is complete, because the unique_ptr member must be able to delete
// it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Ensure().Register(*this); }

void Rigidbody::OnDisable() {
  if (state_ && PhysicsWorld::Current() != nullptr) PhysicsWorld::Current()->Unregister(*this);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  if (!state_) return GetTransform().Position();
  return state_->pose.position + state_->pose.rotation * state_->comOffset;
}

}  // namespace hb
