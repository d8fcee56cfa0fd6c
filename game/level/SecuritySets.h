#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/level/PatrolPoint.h"
#include "game/level/SecurityPreview.h"

#include <vector>

// The authored enemy sets of a stage template. They hold what the level builder
// needs to place live agents; their entities mark the places.

namespace hb {

// A guard and its route. The set's entity stands at the set's position; the
// points are its children.
class GuardSet : public Component {
 public:
  static constexpr float turningArcRadius = kTurningArcRadius;

  Ref<Entity> guard;  // the preview guard: its rotation is the spawned guard's start rotation
  std::vector<Ref<PatrolPoint>> patrolPoints;
  int SetIndex = 0;

  const std::vector<Ref<PatrolPoint>>& PatrolPoints() const { return patrolPoints; }
};

// A machine gun and its sweep arc; the set's entity stands where the gun goes.
class MachineGunSet : public Component {
 public:
  static constexpr float arcRadius = kMachineGunArcRadius;

  Ref<Entity> machineGun;  // the preview gun
  float angle1 = 0;        // the two ends of the sweep, world yaws
  float angle2 = 0;
  bool clockwiseFirst = true;
  int SetIndex = 0;

  float StartingRotation() const { return (angle1 + angle2) * 0.5f; }
  float RotationArc() const { return angle2 - angle1; }
  bool ClockwiseFirst() const { return clockwiseFirst; }
};

// A security camera. The set's entity carries the camera's placement, local
// scale and heading (its yaw); the sweep range is relative to that heading.
class SecurityCameraSet : public Component {
 public:
  static constexpr float radius = kCameraArcRadius;

  Ref<Entity> securityCamera;  // the preview camera
  float angle1 = 0;
  float angle2 = 0;
  bool clockwiseFirst = true;
  float rotationSpeed = 0;       // degrees per second while sweeping
  float rotationSpeedAlert = 0;  // degrees per second while following the hero
  int SetIndex = 0;

  float Angle1() const { return angle1; }
  float Angle2() const { return angle2; }
  bool ClockwiseFirst() const { return clockwiseFirst; }
  float RotationSpeed() const { return rotationSpeed; }
  float RotationSpeedAlert() const { return rotationSpeedAlert; }
};

}  // namespace hb
