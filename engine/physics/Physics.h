#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace hb {

class Collider;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // outward surface normal at `point`
  float distance = 0;       // from the ray's origin to `point`
  // The collider hit; valid until it is destroyed (keep a Ref<Collider> to hold on to it).
  Collider* collider = nullptr;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Queries against the colliders of the physics world, as of its last sync
// (each fixed step, or SyncTransforms). Rays and spheres see only colliders on
// a layer in `layerMask`; triggers only when `hitTriggers` is set (the game's
// sight and attack rays look for solid obstacles, never bushes or bullets). A
// ray that starts inside a collider does not hit it. `direction` need not be
// unit length; a zero or non-finite direction hits nothing.
class Physics {
 public:
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfiniteDistance,
                      LayerMask layerMask = kAllLayers, bool hitTriggers = false);
  // The nearest hit, written to `hit`.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfiniteDistance, LayerMask layerMask = kAllLayers,
                      bool hitTriggers = false);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfiniteDistance, LayerMask layerMask = kAllLayers,
                                            bool hitTriggers = false);
  // Colliders touching or inside the sphere, in the order they joined the world.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask layerMask = kAllLayers,
                                              bool hitTriggers = false);
  // The same into a caller's list (cleared first), allocating nothing once it has grown.
  static void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                            LayerMask layerMask = kAllLayers, bool hitTriggers = false);

  // A stamp of the solid colliders (triggers left out) as the queries see them
  // now; it grows with every change. Keep it beside something computed from
  // queries (a view cone's fan) and ask SolidsChangedSince before redoing it.
  static std::uint64_t SolidsStamp();
  // Whether a solid collider on `layerMask` changed within `reach` of `center`
  // (a box around it, each axis) since `stamp`: moved, resized, joined, left,
  // turned trigger or changed layer. May answer true for a far-back stamp.
  static bool SolidsChangedSince(std::uint64_t stamp, const Vector3& center, float reach,
                                 LayerMask layerMask = kAllLayers);

  // Brings the world up to date with the scene now, without stepping: for
  // queries right after moving colliders.
  static void SyncTransforms();
  // World gravity in units per second squared; (0, -9.81, 0) by default.
  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);
};

}  // namespace hb
