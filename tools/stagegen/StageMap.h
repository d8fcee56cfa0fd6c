#pragma once

#include "engine/core/Math.h"
#include "game/level/StageTemplate.h"
#include "game/security/StageFairness.h"
#include "tools/stagegen/Canvas.h"

#include <functional>
#include <vector>

namespace hb::stagegen {

// The corners of a guard's walk from one patrol point to the next. Without a
// navigation mesh the walk is drawn straight.
using RouteCorners = std::function<std::vector<Vector3>(const Vector3& from, const Vector3& to)>;

// Reach and opening of every watcher's view cone, for the shaded areas.
inline constexpr float kMapViewRadius = 6.0f;
inline constexpr float kMapViewAngle = 80.0f;

// Draws a top-down picture of a stage template for designers: +z (the way the
// hero walks) points up. Platforms, floors, walls, bushes, trees and generated
// walls, objects, each guard's route with the turning arcs of its stop points,
// each gun's arc and each camera's sweep, with the area their cones reach shaded.
// With `fair`, also the unseen way the fairness check found: a white line
// from the entry to the exit with a ring wherever the hero has to wait.
Canvas DrawStageMap(const StageTemplate& stage, float pixelsPerUnit, const RouteCorners& route,
                    const FairRoute* fair = nullptr);

}  // namespace hb::stagegen
