#pragma once

namespace hb {

// The tally of the stage being played as the analytics report it: the
// stage's watchers (all, and the killable guards) from its template, the
// rest from the stage's security.
struct StageStatistics {
  int kills = 0;
  int stealthPass = 0;
  int enemies = 0;
  int killableEnemies = 0;
  int moneyCollected = 0;
  bool detected = false;
};

// Stage `stage` (from 1) of the level built; zeros for what is missing.
StageStatistics CurrentStageStatistics(int stage);

}  // namespace hb
