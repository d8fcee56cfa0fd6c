#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavPath.h"
#include "engine/scene/Component.h"

#include <memory>

namespace hb {

class NavigationSystem;

// Walks its entity along the navigation mesh of the engine's NavigationSystem.
// Each Update (game time) it steers toward the next corner of its path,
// accelerating toward `speed`, braking so that it stops within
// `stoppingDistance` of the destination, and turns the entity to face where it
// goes at `angularSpeed`.
//
// It never leaves the mesh: every step is a move along the mesh surface
// (walls stop it and it slides along them), height follows the detail mesh,
// Warp lands on the nearest mesh point, and moving the entity from outside
// counts as a Warp there. It writes the transform only and applies no
// physics force.
class NavAgent : public Component {
 public:
  // Top speed along the path, units per second.
  float speed = 3.5f;
  // Change of velocity per second, units per second squared (speeding up,
  // turning the velocity and braking). Must be above 0 for the agent to move.
  float acceleration = 8.0f;
  // Fastest turn of the entity toward its direction of travel, degrees per second.
  float angularSpeed = 120.0f;
  // The agent stops once it is this close (along the path) to its destination.
  float stoppingDistance = 0.0f;
  // Half width of the agent's body. The mesh keeps the radius it was built for
  // away from walls; a larger agent here is warned about once.
  float radius = 0.4f;
  // Holds the agent where it is (braking at `acceleration`) without dropping its path.
  bool isStopped = false;
  // Whether the agent turns its entity to face its direction of travel.
  bool updateRotation = true;

  NavAgent();
  ~NavAgent() override;

  // Plans a path to `target` from where the agent stands. A target off the
  // mesh or out of reach gives a path to the nearest reachable point
  // (PathStatus Partial). False, keeping the current path, when the agent is
  // not active and enabled, there is no mesh, or the agent or the target is
  // not near it.
  bool SetDestination(const Vector3& target);
  // Puts the agent on the mesh point nearest to `point` at once, with no path
  // and no velocity. False (agent left alone) when no mesh point is near.
  bool Warp(const Vector3& point);
  // Drops the path; the agent stands still.
  void ResetPath();

  bool HasPath() const { return hasPath_; }
  NavPathStatus PathStatus() const { return pathStatus_; }
  // Distance along the path to its end, as of the last update; 0 without a
  // path, at most stoppingDistance once arrived.
  float RemainingDistance() const { return remainingDistance_; }
  // Actual velocity of the last update, units per second; exactly zero when
  // standing.
  const Vector3& Velocity() const { return velocity_; }

  void Update() override;
  void OnDisable() override;

 private:
  struct Motion;

  // Makes sure the agent stands on the current mesh: after a rebuild, a
  // first use or an outside move it re-anchors on the nearest polygon (and
  // re-plans its path). False when it cannot.
  bool Anchor(NavigationSystem& navigation);
  // Puts the agent on the mesh point nearest to `point`; false when none is near.
  bool PlaceOnMesh(NavigationSystem& navigation, const Vector3& point);
  bool Plan(NavigationSystem& navigation, const Vector3& target);
  void Steer(NavigationSystem& navigation, float dt);
  void Turn(float dt);
  void Arrive();
  void Stand();

  std::unique_ptr<Motion> motion_;
  Vector3 destination_{0, 0, 0};
  Vector3 velocity_{0, 0, 0};
  float remainingDistance_ = 0;
  NavPathStatus pathStatus_ = NavPathStatus::None;
  bool hasPath_ = false;
  bool radiusWarned_ = false;
};

}  // namespace hb
