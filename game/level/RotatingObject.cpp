/*
 * Turns an entity about one axis by recomputing its angle from the game clock on each update, so
 * no error builds up from frame to frame.
 */
#include "game/level/RotatingObject.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace hb {

void RotatingObject::Start() { startRot = Transf().EulerAngles(); }

void RotatingObject::Update() {
  rot = (clockwise ? rotationSpeed : -rotationSpeed) * static_cast<float>(Time::GameTime());
  Transf().SetEulerAngles(EulersFor(axis, startRot, rot));
}

Vector3 RotatingObject::EulersFor(Axis axis, const Vector3& startRot, float rot) {
  switch (axis) {
    case Axis::X: return {rot, startRot.y, startRot.z};
    case Axis::Y: return {startRot.x, rot, startRot.z};
    case Axis::Z: return {startRot.x, startRot.y, rot};
  }
  // Reached only for a value outside the three axes; the start rotation is then kept.
  return startRot;
}

}  // namespace hb
