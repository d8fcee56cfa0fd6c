#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

class Rigidbody;
struct JointState;

// Angles in degrees, relative to the pose the joint was made in.
struct JointLimits {
  float min = 0;
  float max = 0;
  bool operator==(const JointLimits&) const = default;
};

// Hinges the Rigidbody on its own entity to the world, or to `connectedBody`:
// the body turns only about `axis` through `anchor`. The joint is made when
// both bodies are in the world; its angle is 0 in the pose it was made in.
class HingeJoint final : public Component {
 public:
  HingeJoint();
  ~HingeJoint() override;

  // Empty: hinged to the world.
  Ref<Rigidbody> connectedBody;
  // Hinge point in this entity's local space.
  Vector3 anchor{0, 0, 0};
  // Hinge axis in this entity's local space.
  Vector3 axis{1, 0, 0};
  // When set, `connectedAnchor` is computed once, at the first physics sync
  // after enabling (when the joint is first made), so the body stays where it
  // stands then; a value written before that is replaced.
  bool autoConfigureConnectedAnchor = true;
  // The hinge point on the other side: a world position when hinged to the
  // world (moving it moves the hinge), else in the connected body's local space.
  Vector3 connectedAnchor{0, 0, 0};
  bool useLimits = false;
  JointLimits limits;

  // Current angle in degrees about `axis` (same sense as a rotation by that
  // angle about it); 0 before the joint is made.
  float Angle() const;

 protected:
  // Joins the world while active and enabled (OnDisable also precedes destruction).
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<JointState> state_;
};

}  // namespace hb
