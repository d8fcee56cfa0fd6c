/*
 * Fills one snapshot from two singletons, the level's stage template and the running security
 * tallies; whichever is absent leaves its fields at their defaults.
 */
#include "game/security/StageStatistics.h"

#include "game/level/LevelManager.h"
#include "game/security/SecurityManager.h"
#include "game/security/WatcherKinds.h"

namespace hb {

StageStatistics CurrentStageStatistics(int stage) {
  StageStatistics statistics;
  const LevelManager* level = LevelManager::Instance();
  if (const StageTemplate* data = level != nullptr ? level->StageData(stage) : nullptr) {
    // Counts the template's sets, not placed agents: a guard set without a prefab still adds to
    // both counts.
    const WatcherCounts counts = CountWatchers(*data);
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
