/*
 * Plays one stage with two pooled guards and checks that both ways of killing lead to the same
 * count and pay. The near guard dies before a throwing weapon is acquired, the far one from a
 * throw afterwards. After each death the manager's kills and the player's cash must have grown by
 * one fixed step, so the totals depend on this order.
 */
#include "AttackFixture.h"

#include "engine/core/DataFolder.h"
#include "game/core/PlayerDataManager.h"
#include "game/security/Guard.h"
#include "game/security/GuardPrefab.h"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace hb::test {
namespace {

// Real guards from the guard prefab, reached through the security manager's
// list as in play: each kill is counted and paid by the manager.
TEST_F(AttackTest, SlashesAndThrowsKillTheStagesGuardsThroughTheSecurityManager) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("hushblade-attack-takedown-" + std::to_string(::getpid()));
  // Cash is compared with exact totals below, so nothing left under this name by an earlier run
  // may remain when the folder is put in use.
  std::filesystem::remove_all(folder);
  DataFolder::Override(folder);
  attack->candidateSource = nullptr;
  world->levelDesign = true;

  std::unique_ptr<Prefab> guardPrefab = MakeGuardPrefab({}, nullptr);
  Guard* near = security->SecurityPool().GetObj<Guard>(guardPrefab.get());
  Guard* far = security->SecurityPool().GetObj<Guard>(guardPrefab.get());
  ASSERT_TRUE(near != nullptr && far != nullptr);
  near->GetTransform().SetPositionAndRotation({0.3f, 0, 1.2f}, Math::FromEuler({0, 180, 0}));
  far->GetTransform().SetPositionAndRotation({-2, 0, 4}, Math::FromEuler({0, 180, 0}));
  security->StartStageLevelDesignMode({near, far});
  ASSERT_TRUE(FramesUntil([&] { return near->GetEntity().ActiveInHierarchy(); }));

  ASSERT_TRUE(FramesUntil([&] { return near->IsDead(); }, 60));
  EXPECT_EQ(security->Kills(), 1);
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), SecurityManager::takedownMoney);

  attack->AcquireThrowWeapon(5, 3);
  // Throw() is called by hand, so the cooldown must have run out and the far guard must be the
  // chosen target first.
  ASSERT_TRUE(FramesUntil([&] { return attack->timeTilNextAttack <= 0 && attack->throwTarget == far; }));
  attack->Throw();
  ASSERT_TRUE(FramesUntil([&] { return far->IsDead(); }, 120));
  EXPECT_EQ(security->Kills(), 2);
  EXPECT_EQ(security->MoneyCollected, 2 * SecurityManager::takedownMoney);
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 2 * SecurityManager::takedownMoney);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hb::test
