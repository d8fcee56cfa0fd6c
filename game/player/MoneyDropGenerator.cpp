/*
 * Launches a burst of coin pieces from one point and later shows the amount as a rising text.
 * DropMoney starts a routine that takes the pieces from a pool one after another; the first piece
 * calls back into SpawnPlusMoneyText when its flight ends. AddMoneyDropGenerator supplies the
 * templates and parents that both steps use.
 */
#include "game/player/MoneyDropGenerator.h"

#include "engine/ui/Canvas.h"
#include "game/player/MoneyDrop.h"
#include "game/player/PlusTextWorldspace.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/PropModels.h"

#include <cmath>

namespace hb {

Pool& MoneyDropGenerator::MoneyParticlePool() {
  if (!moneyParticlePool) moneyParticlePool = std::make_unique<Pool>();
  return *moneyParticlePool;
}

void MoneyDropGenerator::DropMoney(const Vector3& position, int amount) { StartRoutine(IDropMoney(position, amount)); }

Routine MoneyDropGenerator::IDropMoney(Vector3 position, int amount) {
  const Vector3 launch(position.x, dropY, position.z);
  Transform* parent = moneyParticleParentTransf ? &moneyParticleParentTransf->GetTransform() : nullptr;
  for (int i = 0; i < moneyParticleCount; ++i) {
    // With more pieces than angles the angles come round again.
    const float angle = dropAngles.empty() ? 0 : dropAngles[i % dropAngles.size()] * Math::kDeg2Rad;
    // Turns the horizontal speed to the launch yaw: 2.2 at 60 degrees gives x 1.1 and z about 1.9,
    // while the upward speed stays the same.
    const Vector3 velocity(initialVelocity.x * std::cos(angle), initialVelocity.y, initialVelocity.x * std::sin(angle));
    if (MoneyDrop* piece = MoneyParticlePool().GetObj<MoneyDrop>(moneyParticlePrefab.get(), parent))
      piece->Init(i == 0, amount, launch, velocity, gravitationalPull, waitTime, playerPull);
    // Staggers the launches: six pieces at 0.03 s leave over at least 0.15 s.
    co_await Seconds(intervalBetweenParticles);
  }
}

void MoneyDropGenerator::SpawnPlusMoneyText(const Vector3& position, int amount) {
  Transform* parent = moneyTextParentTransf ? &moneyTextParentTransf->GetTransform() : nullptr;
  // Texts share the pool with the coins; the prefab passed in selects which kind is wanted.
  if (PlusTextWorldspace* label = MoneyParticlePool().GetObj<PlusTextWorldspace>(moneyTextPrefab.get(), parent))
    label->FlyUp({position.x, textY, position.z}, amount);
}

MoneyDropGenerator& AddMoneyDropGenerator(Entity& entity) {
  MoneyDropGenerator& generator = entity.AddComponent<MoneyDropGenerator>();
  // The builder captures nothing, so the template does not depend on this generator or its entity.
  generator.moneyParticlePrefab = std::make_shared<const Prefab>("MoneyDrop", [](Entity& root) {
    BuildCoinModel(root);
    root.AddComponent<MoneyDrop>();
  });
  generator.moneyTextPrefab = MakePlusTextPrefab();
  generator.moneyParticleParentTransf = &ModelKit::AddChild(entity, "Coins");
  // The labels draw under the popups.
  Entity& texts = ModelKit::AddChild(entity, "PlusTexts");
  texts.AddComponent<Canvas>().sortOrder = -10;
  generator.moneyTextParentTransf = &texts;
  return generator;
}

}  // namespace hb
