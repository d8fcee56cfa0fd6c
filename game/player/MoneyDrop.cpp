/*
 * Runs one coin piece through its life as a single routine: a simulated throw, a rest on the
 * ground, a pull that speeds up towards the hero, then the return to the pool. Only the first
 * piece of a drop raises the text and publishes the cash count, so a burst counts its amount once.
 */
#include "game/player/MoneyDrop.h"

#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/core/MissionPorts.h"
#include "game/player/MoneyDropGenerator.h"
#include "game/player/Player.h"

#include <cmath>

namespace hb {

void MoneyDrop::Init(bool firstPiece, int amount, const Vector3& initialPosition, const Vector3& initialVelocity,
                     float gravitationalPull, float waitTime, float playerPull) {
  StartRoutine(IDropThenFlyToPlayer(firstPiece, amount, initialPosition, initialVelocity, gravitationalPull, waitTime,
                                    playerPull));
}

Routine MoneyDrop::IDropThenFlyToPlayer(bool firstPiece, int amount, Vector3 initialPosition, Vector3 initialVelocity,
                                        float gravitationalPull, float waitTime, float playerPull) {
  Transform& transf = GetTransform();
  Vector3 p = initialPosition;
  Vector3 v = initialVelocity;
  const Vector3 a(0, -gravitationalPull, 0);
  // The fall ends at ground height 0; a start at or below it skips straight to the rest.
  while (p.y > 0) {
    transf.SetPosition(p);
    co_await NextFrame();
    p += v * Time::DeltaTime();
    v += a * Time::DeltaTime();
  }
  transf.SetPosition({p.x, 0, p.z});
  co_await Seconds(waitTime);

  float pullSpeed = 0;
  for (;;) {
    // Looked up again each frame, because the hero can move or disappear while the routine waits.
    const Player* hero = Player::Instance();
    if (hero == nullptr) break;  // nobody to fly to: the piece just goes
    const Vector3 toHero = hero->Transf().Position() - transf.Position();
    const float distanceSqr = glm::dot(toHero, toHero);
    if (distanceSqr <= kArrivalDistanceSqr) break;
    // The pull builds speed from zero: at 45 units/s² and 0.02 s frames, the first step is 0.9 ×
    // 0.02 = 0.018 units.
    pullSpeed += playerPull * Time::DeltaTime();
    const float step = pullSpeed * Time::DeltaTime();
    const float distance = std::sqrt(distanceSqr);
    // A step that would overshoot lands on the hero instead, so the piece cannot swing back and
    // forth around him.
    transf.SetPosition(step >= distance ? hero->Transf().Position() : transf.Position() + toHero / distance * step);
    co_await NextFrame();
  }

  if (firstPiece) {
    if (MoneyDropGenerator* generator = MoneyDropGenerator::Instance()) {
      const Player* hero = Player::Instance();
      generator->SpawnPlusMoneyText(hero != nullptr ? hero->Transf().Position() : transf.Position(), amount);
    }
    if (!MissionPhase::Get().IsInLevelDesignMode()) Publish(*this, CashCounted{amount, true});
  }
  Inactive();
}

}  // namespace hb
