#include "game/security/StageStatistics.h"

#include "game/level/LevelManager.h"
#include "game/security/SecurityManager.h"

namespace hb {

StageStatistics CurrentStageStatistics(int stage) {
  StageStatistics statistics;
  if (const LevelManager* level = LevelManager::Instance()) {
    const LevelManager::EnemyCounts counts = level->StageEnemyCounts(stage);
    statistics.enemies = counts.all;
    statistics.killableEnemies = counts.killable;
  }
  if (const SecurityManager* security = SecurityManager::Instance()) {
    statistics.kills = security->Kills();
    statistics.stealthPass = security->StealthPassCount();
    statistics.moneyCollected = security->MoneyCollected;
    statistics.detected = security->detectedAtLeastOnce;
  }
  return statistics;
}

}  // namespace hb
