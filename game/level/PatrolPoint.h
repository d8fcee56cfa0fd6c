#pragma once

#include "game/core/PoolObject.h"
#include "game/level/StageTemplate.h"

namespace hb {

// One point of a guard's route. The template's points are copied into pooled
// points placed in the level when a stage's enemies are spawned.
class PatrolPoint : public PoolObject {
 public:
  void Awake() override { Setup(); }
  // Takes the template point's flags and watch values (not its position).
  void CopySettings(const PatrolPointData& data) {
    isSpawnPoint = data.isSpawnPoint;
    isStopPoint = data.isStopPoint;
    isClockwiseFirst = data.isClockwiseFirst;
    interval = data.interval;
    turns = data.turns;
    angle1 = data.angle1;
    angle2 = data.angle2;
  }

  bool isSpawnPoint = false;      // the guard starts here
  bool isStopPoint = false;       // the guard stops here and watches
  bool isClockwiseFirst = false;  // first sweep towards increasing yaw when already inside the range
  float interval = 0;             // seconds between sweeps
  int turns = 0;                  // sweeps before walking on
  float angle1 = 0;               // watch range, world yaws in degrees
  float angle2 = 0;
};

}  // namespace hb
