#pragma once

#include "engine/core/Math.h"
#include "game/level/StageTemplate.h"
#include "game/level/StageValidator.h"
#include "game/security/WatcherTimeline.h"

#include <string>
#include <vector>

// The fairness proof of a stage: a way from the entry to the exit (by the girl
// in a rescue stage) that a careful player walks without entering any view
// cone, timed against the watchers' sweeps as the game moves them. A stage
// whose every way is watched at some moment can still be fair: the player
// waits for a cone to pass. Only a stage with no such timing is unfair.

namespace hb {

struct FairnessSettings {
  // Edge of a grid cell of the walkable ground, world units. Each step of the
  // search moves the hero to one of the eight neighbouring cells or keeps him
  // where he is.
  float cell = 0.5f;
  // The careful player's walking speed, units per second: the hero's walk.
  // A step lasts as long as a diagonal move takes at this speed.
  float heroSpeed = 4;
  // How far from every cone a careful player keeps, world units: the hero's
  // body (0.3) and a little room for a cone that moves between two looks.
  // At most the last of kFairnessMargins.
  float margin = 0.5f;
  // Seconds searched before the stage is called unfair.
  float horizon = 240;
  // Seconds of one frame of the watchers' simulation.
  float frame = 1.0f / 60.0f;
  // How near a cell must be to the entry, the girl or the exit to count as there.
  float reach = 1.2f;
};

// What the proof found.
struct FairRoute {
  bool found = false;
  std::string failure;            // when not found: which goal no unseen way reached, and why
  std::vector<Vector3> points;    // the hero's cell at every step, template coordinates
  std::vector<size_t> goalSteps;  // the step at which each goal was reached (the girl, then the exit)
  float stepSeconds = 0;
  float length = 0;           // units walked
  float seconds = 0;          // from stepping onto the stage to the exit
  float closestApproach = 0;  // least distance from the hero to a cone that could see him, units
  float longestWait = 0;      // longest stand in one place, seconds (on the bridge before entering too)
};

// Searches the earliest unseen way through `stage` on the cells of `ground`
// (its navigation mesh). The watchers start their patrols as the hero stands
// on the bridge, where no cone sees him, and he may wait there as long as he
// likes. Guards walk through `corners`. A cone sees a cell when the cell lies
// within its reach and opening (ArcFOV's 6 units and 80 degrees) with the
// margin added, no tall obstacle (walls above kViewConeHeight, carried walls,
// tree walls) stands between, and the cell is not in a bush (unless the guard
// stands in that very bush).
FairRoute FindFairRoute(const StageTemplate& stage, const StageWalkability& ground, const WalkCorners& corners,
                        const FairnessSettings& settings = {});

// The margins the widest way is tried with, in order; the first is the least a
// careful player keeps (FairnessSettings::margin by default).
inline constexpr float kFairnessMargins[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f};

// The unseen way that keeps the widest berth: FindFairRoute with each of
// kFairnessMargins in turn while a way is found, the last way found kept.
// A stage with a wide unseen way is easy to cross; one whose only way skims
// the cones at the least margin, or needs long waits, is hard. The wider
// searches give up at one and a half times the narrow way's time and 10 s
// more: a careful player keeps his distance, but does not wait for ever.
FairRoute FindWidestFairRoute(const StageTemplate& stage, const StageWalkability& ground, const WalkCorners& corners,
                              FairnessSettings settings = {});

// Distance from `point` to the flat fan of `radius` and full `angle` (degrees)
// at `apex` facing `yaw`, on the ground plane; 0 inside it.
float DistanceToFan(const Vector3& apex, float yaw, float radius, float angle, const Vector3& point);

}  // namespace hb
