/*
 * Forwards static calls to the current PhysicsWorld, looked up afresh on each call. Queries never
 * create a world: without one they find nothing, the stamp is 0 and gravity is the default. Only
 * SetGravity creates the world when there is none.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace hb {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      bool hitTriggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // The null hit asks only whether something is struck.
  return world != nullptr && world->Raycast(origin, direction, nullptr, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, bool hitTriggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr && world->Raycast(origin, direction, &hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask layerMask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  if (PhysicsWorld* world = PhysicsWorld::Current())
    world->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, hits);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                              bool hitTriggers) {
  std::vector<Collider*> results;
  OverlapSphere(center, radius, results, layerMask, hitTriggers);
  return results;
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, LayerMask layerMask,
                            bool hitTriggers) {
  // Cleared here too, since without a world nothing else would drop the caller's old results.
  results.clear();
  if (PhysicsWorld* world = PhysicsWorld::Current())
    world->OverlapSphere(center, radius, layerMask, hitTriggers, results);
}

std::uint64_t Physics::SolidsStamp() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // A world's stamps start at 1 or higher, so a 0 kept from before it existed reads as changed
  // once it does.
  return world != nullptr ? world->SolidsStamp() : 0;
}

bool Physics::SolidsChangedSince(std::uint64_t stamp, const Vector3& center, float reach, LayerMask layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr && world->SolidsChangedSince(stamp, center, reach, layerMask);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

Vector3 Physics::Gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Equals the gravity a new world starts with, so creating one does not alter the answer.
  return world != nullptr ? world->Gravity() : Vector3(0, -9.81f, 0);
}

// Ensure makes the world if needed, so gravity set before the first collider joins is kept.
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Ensure().SetGravity(gravity); }

}  // namespace hb
