#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"

namespace hb {

class Collider;
class Rigidbody;
class HingeJoint;

// The physics system of an engine: Bullet simulates the bodies and joints, and
// an own grid answers the queries (see QueryGrid). The program adds it at
// start-up; the first collider, body or joint enabled without one adds it to
// the current engine.
//
// Each fixed step (1/60 s): the world reads the scene (transforms, fields,
// layers), steps Bullet once, writes dynamic bodies back to their transforms,
// and then reports trigger contacts. Contacts are found by testing each
// changed trigger against the colliders its bounds overlap, and each changed
// collider against the still triggers its bounds overlap, exactly (Bullet's
// contactPairTest); pairs of two unchanged colliders keep the last result.
// The new set is diffed against the previous step's. Events go
// to every enabled component of both entities (and of the entity of the body a
// collider moves with, when that is another one): exits first, then entries.
//
// A collider that is disabled, deactivated or destroyed while touching ends
// its contacts at once, but the exits are delivered after the next step, ahead
// of that step's other events; each side gets its exit only if neither side has
// been destroyed by then (a destroyed collider counts as absent).
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current engine, or nullptr when none was added.
  static PhysicsWorld* Current() { return current_; }
  // The current world, added to the current engine when missing.
  static PhysicsWorld& Ensure();

  void FixedStep(float seconds) override;
  void SyncTransforms();

  Vector3 Gravity() const;
  void SetGravity(const Vector3& gravity);

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, LayerMask mask,
               bool hitTriggers);
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, bool hitTriggers,
                  std::vector<RaycastHit>& hits);
  void OverlapSphere(const Vector3& center, float radius, LayerMask mask, bool hitTriggers,
                     std::vector<Collider*>& results);
  // Calls `visit` with the world shape and bounds of every solid collider
  // (no trigger) on `mask` whose bounds overlap `box`, as the queries see them.
  void ForEachSolidIn(const Aabb& box, LayerMask mask,
                      const std::function<void(const WorldShape& shape, const Aabb& bounds)>& visit);
  std::uint64_t SolidsStamp();
  bool SolidsChangedSince(std::uint64_t stamp, const Vector3& center, float reach, LayerMask mask);

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class HingeJoint;
  struct Impl;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(HingeJoint& joint);
  void Unregister(HingeJoint& joint);

  static inline PhysicsWorld* current_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hb
