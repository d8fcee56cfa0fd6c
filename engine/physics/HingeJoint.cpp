/*
 * Ties the joint's enabled time to its registration; the Bullet constraint is made later, by the
 * world's sync.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() = default;

void HingeJoint::OnEnable() { PhysicsWorld::Ensure().Register(*this); }

void HingeJoint::OnDisable() {
  // The world's destructor unregisters leftover joints, which empties state_.
  if (state_ && PhysicsWorld::Current() != nullptr) PhysicsWorld::Current()->Unregister(*this);
}

float HingeJoint::Angle() const {
  if (!state_ || !state_->constraint) return 0;
  return state_->constraint->getHingeAngle() * Math::kRad2Deg;
}

}  // namespace hb
