#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

// A door panel hanging on a hinge joint. The level builder moves the hinge's
// world anchor with the stage.
class Door : public Component {
 public:
  Ref<Rigidbody> rb;
  Vector3 centerOfMass{0, 0, 0};  // in the body's local space

  Transform& Transf() const { return GetTransform(); }

  void Start() override {
    if (rb) rb->centerOfMass = centerOfMass;
  }
};

}  // namespace hb
