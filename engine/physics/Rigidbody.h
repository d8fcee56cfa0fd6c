#pragma once

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace hb {

struct BodyState;

// A body simulated by the physics world, made of the solid colliders on its
// entity and below it. Dynamic bodies move under gravity, contacts, joints and
// their velocity, and write their pose back to the transform after each step;
// kinematic bodies follow their transform and push dynamic ones aside.
//
// The fields are read before each step and the velocities written back after
// it, so game code sets `velocity` directly (the hero is moved that way).
// Moving the transform of a dynamic body teleports it, keeping its velocity.
class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Kilograms; at least 0.001.
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  // World units per second.
  Vector3 velocity{0, 0, 0};
  // Radians per second about the world axes.
  Vector3 angularVelocity{0, 0, 0};
  // Share of the velocity lost per second: each step scales it by (1 - drag × step).
  float drag = 0;
  float angularDrag = 0.05f;
  // Rotation about a world axis is locked (the hero locks all three).
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  // Centre of mass in the entity's local space; empty: the volume-weighted
  // centre of the solid colliders.
  std::optional<Vector3> centerOfMass;
  // Sweeps the body between steps so a fast one cannot pass through thin
  // walls; its trigger colliders are swept too, reporting everything they
  // crossed. Moving such a body far in one step sweeps the whole way.
  bool continuousCollision = false;

  // The centre of mass in world space, as of the last sync (the entity's
  // position when the body is outside the world).
  Vector3 WorldCenterOfMass() const;

 protected:
  // Joins the world while active and enabled (OnDisable also precedes destruction).
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<BodyState> state_;
};

}  // namespace hb
