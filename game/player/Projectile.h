#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Prefab.h"
#include "game/core/PoolObject.h"

namespace hb {

class Collider;

// A pooled bullet of the guards and machine guns. Fired, it flies level in a
// straight line for maxDistance, then returns to its pool. Its trigger volume
// stops at colliders tagged "Obstacle"; fired by the enemies, it shoots the
// hero it meets in a stage (on a bridge it passes through him). Anything else
// it flies through.
//
// The bullet's entity needs a trigger collider and a kinematic Rigidbody with
// continuousCollision, so it cannot skip a thin wall between two frames
// (BuildBulletPrefab makes one).
class Projectile : public PoolObject {
 public:
  // ---- authored ----
  float speed = 18;        // world units per second
  float maxDistance = 12;  // world units
  // A pooled PoolParticle played where an obstacle stops the bullet (optional).
  const Prefab* obstacleHitReg = nullptr;

  // ---- state ----
  bool isEnemySide = false;  // fired by the enemies

  // Starts the flight from `startPosition` along the angle `direction`
  // (radians from +x towards +z: it flies along (cos d, 0, sin d)).
  virtual void Fire(const Vector3& startPosition, float direction, bool enemySide);
  void OnTriggerEnter(Collider& other) override;
  // Stops the flight, then back to the pool.
  void Inactive() override;

 private:
  Routine IFly(Vector3 startPosition, Vector3 velocity, float flightTime);
  void SpawnObstacleHitReg();
};

}  // namespace hb
