#pragma once

#include "engine/core/Math.h"
#include "game/level/StageTemplate.h"
#include "game/security/FixedSweeps.h"
#include "game/security/GuardPrefab.h"
#include "game/security/GuardSweep.h"
#include "game/security/SecurityPrefabs.h"

#include <functional>
#include <vector>

namespace hb {

// Where one watcher's view cone lies at a moment: its apex on the ground
// plane and its heading (a world yaw, degrees).
struct WatcherPose {
  Vector3 eye{0, 0, 0};
  float yaw = 0;
  bool isGuard = false;
};

// The corners of a guard's walk from one point to the next (a navigation path).
using WalkCorners = std::function<std::vector<Vector3>(const Vector3& from, const Vector3& to)>;

// The calm patrol of a stage template's watchers, played forward without a
// scene by the same sweep rules the agents follow in play (GuardSweep,
// CameraSweep, GunSweep): guards start at their spawn point, walk their route
// through the path corners at their walking speed facing where they walk and
// watch at their stop points; cameras and guns sweep from the middle of their
// range. Nothing here ever sees the hero: it is the stage as a careful player
// who is never noticed meets it. Poses are in template coordinates, in the
// order of the template's watcher sets.
class WatcherTimeline {
 public:
  // Guards walk and turn at `guard`'s speeds, guns sweep at `gun`'s; cameras
  // sweep at their template's own speed.
  WatcherTimeline(const StageTemplate& stage, WalkCorners corners, const GuardTuning& guard = {},
                  const MachineGunTuning& gun = {});

  // Moves every watcher on by `dt` seconds (one frame: keep it near 1/60).
  void Advance(float dt);
  const std::vector<WatcherPose>& Poses() const { return poses_; }

 private:
  struct GuardWalk {
    const GuardSetData* set = nullptr;
    int pointIndex = 0;  // the point walked to, or watched at
    bool watching = false;
    bool standing = false;  // a lone point that is no stop point: stands for ever
    GuardSweep sweep;
    std::vector<Vector3> corners;  // of the walk under way
    size_t nextCorner = 0;
  };

  void StartWalk(GuardWalk& walk, int pointIndex, const Vector3& from);
  void AdvanceGuard(GuardWalk& walk, WatcherPose& pose, float dt);

  WalkCorners cornersOf_;
  GuardTuning guard_;
  MachineGunTuning gun_;
  std::vector<WatcherPose> poses_;
  // One of these per pose, by kind; the others stay empty.
  std::vector<GuardWalk> guards_;
  std::vector<CameraSweep> cameras_;
  std::vector<GunSweep> guns_;
  std::vector<float> gunBases_;
  std::vector<const SecurityCameraData*> cameraSets_;
  std::vector<int> kindIndex_;  // pose -> index into its kind's list
  std::vector<size_t> kindOf_;  // pose -> WatcherSet index (0 gun, 1 guard, 2 camera)
};

}  // namespace hb
