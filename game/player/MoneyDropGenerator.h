#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/core/Pool.h"
#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hb {

// Money earned at a point of the stage, shown: a burst of coin pieces thrown
// from the point falls, rests, and is pulled into the hero; the first piece to
// arrive raises a "+amount" text and counts the cash counter up. The cash was
// already credited by the caller; this is presentation only.
class MoneyDropGenerator : public SceneSingleton<MoneyDropGenerator> {
 public:
  std::shared_ptr<const Prefab> moneyParticlePrefab;  // its root carries a MoneyDrop
  std::shared_ptr<const Prefab> moneyTextPrefab;      // its root carries a PlusTextWorldspace
  Ref<Entity> moneyParticleParentTransf;
  Ref<Entity> moneyTextParentTransf;
  // x: horizontal launch speed, y: upward launch speed (units per second); z unused.
  Vector3 initialVelocity{2.2f, 5.5f, 0};
  float gravitationalPull = 16;  // downward acceleration of a falling piece, units/s²
  float waitTime = 0.35f;        // seconds a piece rests on the ground
  float playerPull = 45;         // acceleration towards the hero, units/s²
  int32_t moneyParticleCount = 6;
  float intervalBetweenParticles = 0.03f;                    // seconds between launches
  std::vector<float> dropAngles{0, 60, 120, 180, 240, 300};  // launch yaws in turn, degrees
  float dropY = 0.8f;                                        // launch height
  float textY = 2.2f;                                        // height of the rising text

  // The pool of pieces and texts, made on first use.
  Pool& MoneyParticlePool();

  // Throws moneyParticleCount pieces from `position` (its height is ignored).
  void DropMoney(const Vector3& position, int amount);
  // A "+amount" text rising from (position x, textY, position z).
  void SpawnPlusMoneyText(const Vector3& position, int amount);
  Routine IDropMoney(Vector3 position, int amount);

 private:
  std::unique_ptr<Pool> moneyParticlePool;
};

// Adds a generator to `entity` with the coin piece and the text templates;
// pieces and texts are parented under `entity`.
MoneyDropGenerator& AddMoneyDropGenerator(Entity& entity);

}  // namespace hb
