#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/level/StageTemplate.h"

namespace hb {

// A spinning decoration. The angle about its axis follows the game clock
// directly (speed x game time), so every decoration with the same speed and
// direction turns in phase; the other two angles stay as authored.
class RotatingObject : public Component {
 public:
  using Axis = RotatingAxis;

  Axis axis = Axis::Y;
  bool clockwise = true;
  float rotationSpeed = 0;    // degrees per second
  Vector3 startRot{0, 0, 0};  // world Euler angles at start, degrees
  float rot = 0;              // current angle about the axis, degrees

  Transform& Transf() const { return GetTransform(); }

  void Start() override;
  void Update() override;

  // The world Euler angles for an angle `rot` about `axis`, the others from `startRot`.
  static Vector3 EulersFor(Axis axis, const Vector3& startRot, float rot);
};

}  // namespace hb
