/*
 * Flies a pooled bullet in a straight line until it reaches its range or a trigger contact ends it
 * sooner. Fire checks the authored numbers, sets the pose and starts the flight routine. Range,
 * obstacle and hero hit all finish through Inactive, which stops the flight before the pool takes
 * the bullet back.
 */
#include "game/player/Projectile.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/core/MissionPorts.h"
#include "game/core/PoolParticle.h"
#include "game/player/Opponents.h"
#include "game/player/Player.h"

#include <cmath>

namespace hb {

void Projectile::Fire(const Vector3& startPosition, float direction, bool enemySide) {
  isEnemySide = enemySide;
  // Written as negated comparisons so that NaN is refused too; speed is a divisor below.
  if (!(speed > 0) || !(maxDistance >= 0)) {
    Log::Error("Projectile '{}': speed must be above 0 and maxDistance at least 0 (got {} and {})", GetEntity().Name(),
               speed, maxDistance);
    Inactive();
    return;
  }
  const Vector3 velocity = speed * Vector3(std::cos(direction), 0, std::sin(direction));
  GetTransform().SetPositionAndRotation(startPosition, Math::LookRotation(velocity));
  // A range of 20 at speed 10 gives 2 seconds of flight.
  StartRoutine(IFly(startPosition, velocity, maxDistance / speed));
}

Routine Projectile::IFly(Vector3 startPosition, Vector3 velocity, float flightTime) {
  // The first frame already moves it by a frame's distance; the last position
  // may lie up to one frame's distance beyond maxDistance.
  for (float t = 0; t < flightTime;) {
    t += Time::DeltaTime();
    // Computed from the start and the total time, so rounding does not build up from frame to
    // frame.
    GetTransform().SetPosition(startPosition + velocity * t);
    co_await NextFrame();
  }
  Inactive();
}

void Projectile::OnTriggerEnter(Collider& other) {
  // A contact reported after the bullet has been retired must not count, or one bullet could hit
  // twice.
  if (Status == PoolObjectStatus::Inactive) return;
  const Entity& entity = other.GetEntity();
  if (entity.CompareTag("Obstacle")) {
    // The effect takes the bullet's position, so it is spawned before the bullet is given up.
    SpawnObstacleHitReg();
    Inactive();
    return;
  }
  if (!isEnemySide || !entity.CompareTag("Player")) return;
  const MissionPhase& phase = MissionPhase::Get();
  // On a bridge (or in any phase but a stage) the bullet passes through him.
  if (!phase.IsInLevelDesignMode() && phase.GetMovementProtocol() != MovementProtocol::InStage) return;
  Player* hero = Player::Instance();
  if (hero == nullptr || hero->IsDead) return;
  hero->GetShot();
  Inactive();
}

void Projectile::Inactive() {
  // A flight left running would go on moving the bullet and retire it again after reuse.
  StopAllRoutines();
  PoolObject::Inactive();
}

void Projectile::SpawnObstacleHitReg() {
  Opponents* pool = FindPort<Opponents>();
  if (obstacleHitReg == nullptr || pool == nullptr) return;
  if (auto* effect = pool->ProjectilePool().GetObj<PoolParticle>(obstacleHitReg, pool->ProjectileParentTransf()))
    effect->Play(GetTransform().Position());
}

}  // namespace hb
