/*
 * Flies a thrown weapon to a target that may move. Fire starts a routine that looks up the
 * target's position afresh each frame, and both of its exits go through Inactive, which hides the
 * model and hands over to the base class. Choose the weapon for each throw, since the model is
 * hidden again at its end.
 */
#include "game/player/ThrowingProjectile.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace hb {

Entity* ThrowingProjectile::Model(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(meshObjs.size())) return nullptr;
  return meshObjs[static_cast<size_t>(index)].Get();
}

// Does not hide a model shown earlier; Inactive has to have done that.
void ThrowingProjectile::SetWeaponIndex(int32_t index) {
  weaponIndex = index;
  if (Entity* model = Model(index)) model->SetActive(true);
}

void ThrowingProjectile::Fire(const Vector3& start, KillableRef target) { StartRoutine(IFire(start, target)); }

Routine ThrowingProjectile::IFire(Vector3 start, KillableRef target) {
  Transform& transf = GetTransform();
  transf.SetPosition(start);
  for (;;) {
    // A target gone from the scene (its stage unloaded) leaves nothing to home onto.
    const Transform* targetTransf = target ? target->Transf() : nullptr;
    if (targetTransf == nullptr) {
      Inactive();
      co_return;
    }
    const Vector3 targetPosition = targetTransf->Position();
    Vector3 h = targetPosition - transf.Position();
    // Arrival ignores height: the weapon has arrived within about 0.55 units on the ground plane.
    h.y = 0;
    const float distanceSqr = glm::dot(h, h);
    if (distanceSqr < kArrivalDistanceSqr) {
      // Dies on arrival even if another attack killed it meanwhile: that is the target's concern.
      target->Die();
      Inactive();
      co_return;
    }
    // Past the arrival check h is never zero, so there is a direction to face and `remaining`
    // below is safe to divide by.
    transf.SetRotation(Math::LookRotation(h));
    const Vector3 toTarget = targetPosition - transf.Position();
    const float step = std::min(speed * Time::DeltaTime(), std::sqrt(distanceSqr));
    const float remaining = glm::length(toTarget);
    transf.SetPosition(step >= remaining ? targetPosition : transf.Position() + toTarget * (step / remaining));
    co_await NextFrame();
  }
}

void ThrowingProjectile::Inactive() {
  // Uses weaponIndex as set for this throw, so the index must not change in flight.
  if (Entity* model = Model(weaponIndex)) model->SetActive(false);
  Projectile::Inactive();
}

}  // namespace hb
