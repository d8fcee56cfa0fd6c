#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/player/IKillable.h"
#include "game/player/Projectile.h"

#include <cstdint>
#include <vector>

namespace hb {

// A weak handle to something the hero can kill (a guard: a scene component).
// Once the component behind it is destroyed the handle reads empty, like a
// Ref; a killable that is no scene object reads empty from the start.
class KillableRef {
 public:
  KillableRef() = default;
  KillableRef(IKillable* target) : target_(target), owner_(dynamic_cast<Object*>(target)) {}

  IKillable* Get() const { return owner_ ? target_ : nullptr; }
  IKillable* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const IKillable* other) const { return Get() == other; }

 private:
  IKillable* target_ = nullptr;
  Ref<Object> owner_;
};

// A thrown weapon: taken from the security pool, it shows the model of its
// weapon, homes onto its target and kills it on arrival, then goes back to
// the pool. It flies through everything (it has no collider): a throw never
// misses.
class ThrowingProjectile : public Projectile {
 public:
  // Closer than this (squared, horizontal) the weapon has arrived.
  static constexpr float kArrivalDistanceSqr = 0.3f;

  // ---- authored ----
  std::vector<Ref<Entity>> meshObjs;  // one flying model per weapon index, hidden

  // ---- state ----
  int32_t weaponIndex = 0;

  // Stores `index` and shows its model (an index without one shows nothing).
  void SetWeaponIndex(int32_t index);
  using Projectile::Fire;
  // Starts the flight from `start` towards `target`.
  void Fire(const Vector3& start, KillableRef target);
  Routine IFire(Vector3 start, KillableRef target);
  // Hides the model, stops the flight and goes back to the pool.
  void Inactive() override;

 private:
  Entity* Model(int32_t index) const;
};

}  // namespace hb
