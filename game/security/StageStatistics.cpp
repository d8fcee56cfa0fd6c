#include "game/security/StageStatistics.h"

#include "game/level/LevelManager.h"
#include "game/level/StageLibrary.h"
#include "game/security/SecurityManager.h"
#include "game/security/WatcherKinds.h"

namespace hb {

StageStatistics CurrentStageStatistics(int stage) {
  StageStatistics statistics;
  if (const LevelManager* level = LevelManager::Instance()) {
    if (stage >= 1 && static_cast<size_t>(stage) <= level->StageSetups.size() && level->StageSetups[stage - 1]) {
      const WatcherCounts counts = CountWatchers(level->StageSetups[stage - 1]->Data());
      statistics.enemies = counts.all;
      statistics.killableEnemies = counts.killable;
    }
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
