/*
 * Checks the data of stages, the bridge and the missions against layout rules, adding each problem
 * to the caller's list instead of stopping at the first. For a stage, a short-lived checker first
 * flattens walls, tree colliders, platform borders and movable walls into rectangles on the x/z
 * ground plane. It then tests the platform indices, since the later steps measure from the start
 * and end platforms, and goes on to placements, the entry and exit lanes, guards, guns and
 * cameras. Path tests come last and run only if the caller supplies a walkability object. Bridge
 * and mission checks are separate and share just the issue list.
 */
#include "game/level/StageValidator.h"

#include "game/level/StageGeneration.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hb {

namespace {

// Half the width of the lane kept free where the hero walks in and out, and how
// deep into the platform it reaches.
constexpr float kLaneHalfWidth = 1.0f;
constexpr float kLaneDepth = 2.0f;

// A named footprint that blocks walking.
struct Obstacle {
  // Data path of the piece, quoted in messages as the thing in the way.
  std::string path;
  // Edges on the ground plane. Height is dropped, so a low box blocks just as a tall one does.
  float xMin, xMax, zMin, zMax;
};

// Half the size goes to each side of the centre: x = 4 with size 2 gives 3 to 5.
Obstacle FromBox(std::string path, const BoxData& box) {
  return {std::move(path), box.center.x - box.size.x * 0.5f, box.center.x + box.size.x * 0.5f,
          box.center.z - box.size.z * 0.5f, box.center.z + box.size.z * 0.5f};
}

// Relies on Bottom() being the low z edge and Top() the high one; the overlap tests need min below
// max.
Obstacle FromRect(std::string path, const GroundRect& rect) {
  return {std::move(path), rect.Left(), rect.Right(), rect.Bottom(), rect.Top()};
}

// The footprint of a box turned by `yaw` about its centre, as its bounding rectangle.
Obstacle FromTurnedBox(std::string path, const Vector3& center, const Vector3& size, float yaw) {
  // Absolute values keep both extents positive whichever quadrant the yaw falls in. A 4 by 1 wall
  // at 90 degrees gets halfX 0.5 and halfZ 2; at 45 degrees both become about 1.77, so the
  // rectangle then also covers corners the wall itself leaves free.
  const float c = std::abs(std::cos(yaw * Math::kDeg2Rad));
  const float s = std::abs(std::sin(yaw * Math::kDeg2Rad));
  const float halfX = (size.x * c + size.z * s) * 0.5f;
  const float halfZ = (size.x * s + size.z * c) * 0.5f;
  return {std::move(path), center.x - halfX, center.x + halfX, center.z - halfZ, center.z + halfZ};
}

std::string FormatPoint(const Vector3& p) { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }

// Holds references to the stage, the file name and the issue list, so all three must outlive it.
class StageChecker {
 public:
  // Collects the obstacles once, before any check runs. Each path repeats the index of its source
  // element, so a message can point at the exact entry.
  StageChecker(const StageTemplate& stage, const std::string& file, std::vector<ValidationIssue>& issues)
      : stage_(stage), env_(stage.environment), file_(file), issues_(issues) {
    for (size_t i = 0; i < env_.walls.size(); ++i)
      obstacles_.push_back(FromRect(fmt::format("environment.walls[{}]", i), env_.walls[i].rect));
    for (size_t i = 0; i < env_.treeSetup.colliders.size(); ++i)
      obstacles_.push_back(FromBox(fmt::format("environment.treeSetup.colliders[{}]", i), env_.treeSetup.colliders[i]));
    // Border colliders belong to a platform, hence the two indices: p for the platform, i for the
    // collider within it.
    for (size_t p = 0; p < env_.platforms.size(); ++p)
      for (size_t i = 0; i < env_.platforms[p].borderColliders.size(); ++i)
        obstacles_.push_back(FromBox(fmt::format("environment.platforms[{}].borderColliders[{}]", p, i),
                                     env_.platforms[p].borderColliders[i]));
    // Movable walls go into their own list because their positions are checked too: each one lies
    // at the centre of its own footprint and would be reported as standing inside itself.
    for (size_t i = 0; i < env_.moveableWalls.size(); ++i) {
      const MoveableWallData& w = env_.moveableWalls[i];
      movable_.push_back(FromTurnedBox(fmt::format("environment.moveableWalls[{}]", i), w.position, w.size, w.yaw));
    }
  }

  // The order matters only for the first and last steps: the platform check guards everything
  // after it, and the path queries need a walkability object.
  void Run(const StageWalkability* walkability) {
    // Stops only on an index that cannot be used. A valid index naming the wrong platform is
    // reported, and the remaining checks still run.
    if (!CheckPlatforms()) return;
    CheckPlacements();
    CheckLanes();
    CheckGuards();
    CheckMachineGuns();
    CheckCameras();
    if (walkability != nullptr) CheckWalkability(*walkability);
  }

 private:
  void Report(std::string path, std::string problem) {
    issues_.push_back(ValidationIssue{file_, std::move(path), std::move(problem)});
  }

  // One platform holding the point is enough; with no platforms the answer is false.
  bool OnPlatform(float x, float z) const {
    for (const PlatformData& p : env_.platforms)
      if (p.rect.Contains(x, z)) return true;
    return false;
  }

  // The first obstacle whose footprint, grown by `clearance`, holds the point.
  const Obstacle* BlockingObstacle(float x, float z, float clearance, bool includeMovable) const {
    // Strict comparisons leave a point exactly on the grown edge free. For a wall from x = 3 to 5
    // and a clearance of 0.3, x = 2.8 passes the x test because it exceeds 2.7, while x = 2.6 does
    // not. The z range must hold as well.
    const auto holds = [&](const Obstacle& o) {
      return x > o.xMin - clearance && x < o.xMax + clearance && z > o.zMin - clearance && z < o.zMax + clearance;
    };
    // Fixed obstacles come first, so where a fixed and a movable one overlap, the fixed one is
    // named. The returned pointer leads into these vectors, which must not grow while it is in
    // use.
    for (const Obstacle& o : obstacles_)
      if (holds(o)) return &o;
    if (includeMovable)
      for (const Obstacle& o : movable_)
        if (holds(o)) return &o;
    return nullptr;
  }

  // A thing that stands on the ground: on a platform and clear of every wall.
  void CheckStandsFree(const std::string& path, const Vector3& p, float clearance, bool includeMovable = true) {
    // Off every platform ends the test, so one call reports at most one issue. The clearance
    // applies to walls only; a point may stand right at a platform's edge.
    if (!OnPlatform(p.x, p.z)) {
      Report(path, fmt::format("expected a place on a platform, found {} off every platform", FormatPoint(p)));
      return;
    }
    if (const Obstacle* o = BlockingObstacle(p.x, p.z, clearance, includeMovable))
      Report(path, fmt::format("expected a place outside every wall, found {} inside {}", FormatPoint(p), o->path));
  }

  // Returns false only when the start or end index is unusable. Wrong choice of platform and too
  // narrow a platform are reported but still return true.
  bool CheckPlatforms() {
    // Kept signed to compare with the signed indices; against an unsigned size, a negative index
    // would turn into a huge value.
    const int count = static_cast<int>(env_.platforms.size());
    // A flag rather than an early return, so that two bad indices are both reported in one run.
    bool indicesOk = true;
    if (stage_.startPlatformIndex < 0 || stage_.startPlatformIndex >= count) {
      Report("startPlatformIndex",
             fmt::format("expected an index from 0 to {}, found {}", count - 1, stage_.startPlatformIndex));
      indicesOk = false;
    }
    if (stage_.endPlatformIndex < 0 || stage_.endPlatformIndex >= count) {
      Report("endPlatformIndex",
             fmt::format("expected an index from 0 to {}, found {}", count - 1, stage_.endPlatformIndex));
      indicesOk = false;
    }
    // Must come before the platform lookups below, which index the list directly.
    if (!indicesOk || count == 0) return false;
    // The bridge gaps are cut into the bottom platform's back edge and the top
    // platform's front edge, so those must be where the hero arrives and leaves.
    const size_t bottom = BottomPlatformIndex(env_.platforms);
    const size_t top = TopPlatformIndex(env_.platforms);
    // The cast cannot wrap, because negative indices have already returned above.
    if (static_cast<size_t>(stage_.startPlatformIndex) != bottom)
      Report("startPlatformIndex",
             fmt::format("expected the platform with the lowest z ({}), which gets the entry gap, found {}", bottom,
                         stage_.startPlatformIndex));
    if (static_cast<size_t>(stage_.endPlatformIndex) != top)
      Report("endPlatformIndex",
             fmt::format("expected the platform with the highest z ({}), which gets the exit gap, found {}", top,
                         stage_.endPlatformIndex));
    // Two bridge widths plus a border strip on either side. With a bridge width of 3 and a border
    // of 0.5, for example, the minimum would be 2 * 3 + 2 * 0.5 = 7; a platform of exactly that
    // width passes.
    const float gapWidth = 2 * kBridgeWidth + 2 * env_.treeSetup.platformBorder;
    for (int index : {stage_.startPlatformIndex, stage_.endPlatformIndex}) {
      if (env_.platforms[index].rect.width < gapWidth)
        Report(fmt::format("environment.platforms[{}].width", index),
               fmt::format("expected at least {} to hold the bridge gap, found {}", gapWidth,
                           env_.platforms[index].rect.width));
    }
    return true;
  }

  void CheckPlacements() {
    // Walls get only the platform test, by their centre. They are in obstacles_ themselves, so a
    // test against walls would find each one inside its own footprint.
    for (size_t i = 0; i < env_.walls.size(); ++i) {
      const GroundRect& r = env_.walls[i].rect;
      if (!OnPlatform(r.x, r.z))
        Report(fmt::format("environment.walls[{}]", i),
               fmt::format("expected a wall standing on a platform, found its centre ({}, {}) off every platform", r.x,
                           r.z));
    }
    // A floor may run under walls, so only its centre is tested, and only against the platforms.
    for (size_t i = 0; i < env_.floors.size(); ++i) {
      const GroundRect& r = env_.floors[i].rect;
      if (!OnPlatform(r.x, r.z))
        Report(fmt::format("environment.floors[{}]", i),
               fmt::format("expected a floor lying on a platform, found its centre ({}, {}) off every platform", r.x,
                           r.z));
    }
    // Only the middle of the bush is tested, with no clearance, so its edges may touch or enter a
    // wall. The rectangle has no height, hence y = 0 in the message.
    for (size_t i = 0; i < env_.bushes.size(); ++i) {
      const GroundRect& r = env_.bushes[i].rect;
      CheckStandsFree(fmt::format("environment.bushes[{}]", i), {r.x, 0, r.z}, 0);
    }
    // Passes false to leave out movable_, which contains this very wall.
    for (size_t i = 0; i < env_.moveableWalls.size(); ++i)
      CheckStandsFree(fmt::format("environment.moveableWalls[{}].position", i), env_.moveableWalls[i].position, 0,
                      false);
    for (size_t i = 0; i < env_.doors.size(); ++i)
      CheckStandsFree(fmt::format("environment.doors[{}].position", i), env_.doors[i].position, 0);
    // Decorations need a platform beneath them but may overlap walls.
    for (size_t i = 0; i < env_.rotatingObjects.size(); ++i) {
      const Vector3& p = env_.rotatingObjects[i].position;
      if (!OnPlatform(p.x, p.z))
        Report(fmt::format("environment.rotatingObjects[{}].position", i),
               fmt::format("expected a place over a platform, found {} off every platform", FormatPoint(p)));
    }
    // Two separate demands: free ground on some platform, and then the end platform in particular.
    // An end marker on another platform passes the first and fails the second; one off every
    // platform gets both issues.
    CheckStandsFree("environment.end.position", env_.end.position, 0);
    if (!env_.platforms.empty() && !stage_.EndPlatform().rect.Contains(env_.end.position.x, env_.end.position.z))
      Report("environment.end.position",
             fmt::format("expected a place on the end platform, found {}", FormatPoint(env_.end.position)));
    // These three are optional and are skipped when the stage does not have them.
    if (env_.girl) CheckStandsFree("environment.girl.position", env_.girl->position, 0);
    if (env_.merchant) CheckStandsFree("environment.merchant.position", env_.merchant->position, 0);
    if (env_.skinModel) CheckStandsFree("environment.skinModel.position", env_.skinModel->position, 0);
    for (size_t i = 0; i < env_.weaponPlacements.size(); ++i)
      CheckStandsFree(fmt::format("environment.weaponPlacements[{}]", i), env_.weaponPlacements[i], 0);
  }

  // The hero walks in along the start platform's x at its back edge and out
  // along the end platform's x at its front edge.
  void CheckLanes() {
    // Reports under the index field that chose the platform, and takes the two z values in either
    // order.
    const auto checkLane = [&](const char* path, float x, float z0, float z1) {
      // Borrows Obstacle for its rectangle only; the path stays empty. With x = 0 and z from -10
      // to -8, the lane covers x from -1 to 1.
      const Obstacle lane{"", x - kLaneHalfWidth, x + kLaneHalfWidth, std::min(z0, z1), std::max(z0, z1)};
      const auto crosses = [&](const Obstacle& o) {
        // Two rectangles overlap when they do so on both axes. Touching is allowed: a wall from x
        // = 1 to 3 does not cross a lane ending at x = 1.
        return o.xMin < lane.xMax && o.xMax > lane.xMin && o.zMin < lane.zMax && o.zMax > lane.zMin;
      };
      // Reports every obstacle in the lane, not just the first. Border colliders are among them,
      // so the gap in the border must leave the lane open too.
      for (const std::vector<Obstacle>* list : {&obstacles_, &movable_})
        for (const Obstacle& o : *list)
          if (crosses(o))
            Report(path, fmt::format("expected the way across this edge kept clear, found it blocked by {}", o.path));
    };
    const GroundRect& start = stage_.StartPlatform().rect;
    const GroundRect& end = stage_.EndPlatform().rect;
    // Both lanes reach inwards: the entry from the low z edge upwards, the exit from the high z
    // edge back.
    checkLane("startPlatformIndex", start.x, start.Bottom(), start.Bottom() + kLaneDepth);
    checkLane("endPlatformIndex", end.x, end.Top() - kLaneDepth, end.Top());
  }

  // Angles need not lie within 0 to 360: 300 to 420 passes as a range of 120 degrees, and equal
  // angles pass too. Reversed angles skip the range test, so at most one issue results.
  void CheckWatchRange(const std::string& path, float angle1, float angle2) {
    if (angle1 > angle2)
      Report(path, fmt::format("expected angle1 <= angle2, found angle1 {} and angle2 {}", angle1, angle2));
    else if (angle2 - angle1 > 360)
      Report(path, fmt::format("expected a range of at most 360 degrees, found {} to {}", angle1, angle2));
  }

  void CheckGuards() {
    const std::vector<const GuardSetData*> guards = stage_.Sets<GuardSetData>();
    for (size_t s = 0; s < guards.size(); ++s) {
      const GuardSetData& set = *guards[s];
      const std::string setPath = fmt::format("{}[{}]", GuardSetData::kFileKey, s);
      // Skips the rest of this set, otherwise the spawn count would report the same empty list
      // again.
      if (set.patrolPoints.empty()) {
        Report(setPath + ".patrolPoints", "expected at least one patrol point, found none");
        continue;
      }
      const auto spawns = std::count_if(set.patrolPoints.begin(), set.patrolPoints.end(),
                                        [](const PatrolPointData& p) { return p.isSpawnPoint; });
      // Both none and more than one are wrong.
      if (spawns != 1)
        Report(setPath + ".patrolPoints",
               fmt::format("expected exactly one spawn point (isSpawnPoint), found {}", spawns));
      for (size_t i = 0; i < set.patrolPoints.size(); ++i) {
        const PatrolPointData& point = set.patrolPoints[i];
        const std::string pointPath = fmt::format("{}.patrolPoints[{}]", setPath, i);
        // Goes through PointPosition, as the walkability check does, so both judge the same spot.
        CheckStandsFree(pointPath + ".position", set.PointPosition(i), kAgentClearance);
        // Turns and angles are checked only for points where the guard stops.
        if (!point.isStopPoint) continue;
        if (point.turns < 1)
          Report(pointPath + ".turns", fmt::format("expected at least 1 sweep at a stop point, found {}", point.turns));
        CheckWatchRange(pointPath, point.angle1, point.angle2);
      }
    }
  }

  // Guns are tested with no clearance, so they may stand right against a wall; their watch range
  // follows the same rule as a guard's.
  void CheckMachineGuns() {
    const std::vector<const MachineGunSetData*> guns = stage_.Sets<MachineGunSetData>();
    for (size_t i = 0; i < guns.size(); ++i) {
      const MachineGunSetData& gun = *guns[i];
      const std::string path = fmt::format("{}[{}]", MachineGunSetData::kFileKey, i);
      CheckStandsFree(path + ".position", gun.position, 0);
      CheckWatchRange(path, gun.angle1, gun.angle2);
    }
  }

  // Cameras follow the same rules as machine guns: free ground without clearance, and an ordered
  // range of at most 360 degrees.
  void CheckCameras() {
    const std::vector<const SecurityCameraData*> cameras = stage_.Sets<SecurityCameraData>();
    for (size_t i = 0; i < cameras.size(); ++i) {
      const SecurityCameraData& camera = *cameras[i];
      const std::string path = fmt::format("{}[{}]", SecurityCameraData::kFileKey, i);
      CheckStandsFree(path + ".position", camera.position, 0);
      CheckWatchRange(path, camera.angle1, camera.angle2);
    }
  }

  // Asks for three kinds of path: entry to exit, each patrol point to the exit, and entry to the
  // characters.
  void CheckWalkability(const StageWalkability& walkability) {
    const Vector3 entry = StageEntryPoint(stage_);
    const Vector3 exit = StageExitPoint(stage_);
    if (!walkability.IsReachable(entry, exit))
      Report("endPlatformIndex", fmt::format("expected the exit {} reachable from the entry {}, found no complete path",
                                             FormatPoint(exit), FormatPoint(entry)));
    const std::vector<const GuardSetData*> guards = stage_.Sets<GuardSetData>();
    for (size_t s = 0; s < guards.size(); ++s) {
      const GuardSetData& set = *guards[s];
      for (size_t i = 0; i < set.patrolPoints.size(); ++i) {
        const std::string path = fmt::format("{}[{}].patrolPoints[{}].position", GuardSetData::kFileKey, s, i);
        const Vector3 p = set.PointPosition(i);
        // Being off the mesh is reported first and hides the path test, so a point gets one issue,
        // naming the nearer cause.
        if (!walkability.IsOnMesh(p))
          Report(path, fmt::format("expected a point on the navigation mesh, found {} off it", FormatPoint(p)));
        else if (!walkability.IsReachable(p, exit))
          Report(path,
                 fmt::format("expected a point connected to the rest of the stage, found {} cut off", FormatPoint(p)));
      }
    }
    // What the hero walks up to: the girl, the merchant and the skin avatar.
    const auto checkReachable = [&](const char* path, const std::optional<Vector3>& at) {
      // An empty optional means the stage lacks this character, which is no problem.
      if (at && !walkability.IsReachable(entry, *at))
        Report(path,
               fmt::format("expected a place the hero can walk to from the entry, found {} cut off", FormatPoint(*at)));
    };
    // Reduces three differently typed optionals to an optional position, so one lambda can serve
    // them all.
    checkReachable("environment.girl.position", env_.girl ? std::optional<Vector3>(env_.girl->position) : std::nullopt);
    checkReachable("environment.merchant.position",
                   env_.merchant ? std::optional<Vector3>(env_.merchant->position) : std::nullopt);
    checkReachable("environment.skinModel.position",
                   env_.skinModel ? std::optional<Vector3>(env_.skinModel->position) : std::nullopt);
  }

  const StageTemplate& stage_;
  const EnvironmentData& env_;
  const std::string& file_;
  // The caller's list; it is only appended to, so issues of several stages can gather in it.
  std::vector<ValidationIssue>& issues_;
  // Fixed footprints, filled in the constructor and left unchanged afterwards.
  std::vector<Obstacle> obstacles_;
  // Movable walls at their placed position and yaw.
  std::vector<Obstacle> movable_;
};

}  // namespace

// Leaves out an empty path, which would otherwise print as two colons in a row.
std::string ValidationIssue::Text() const {
  if (path.empty()) return fmt::format("{}: {}", file, problem);
  return fmt::format("{}: {}: {}", file, path, problem);
}

// For a start platform with its low edge at z = -10 this gives z = -9.5, on the centre line of the
// entry lane.
Vector3 StageEntryPoint(const StageTemplate& stage) {
  const GroundRect& r = stage.StartPlatform().rect;
  // Half a stride inside the edge: the edge itself lies on the mesh's border.
  return {r.x, 0, r.Bottom() + 0.5f};
}

// Mirrors the entry: a high edge at z = 12 gives z = 11.5.
Vector3 StageExitPoint(const StageTemplate& stage) {
  const GroundRect& r = stage.EndPlatform().rect;
  return {r.x, 0, r.Top() - 0.5f};
}

void ValidateStage(const StageTemplate& stage, const std::string& file, std::vector<ValidationIssue>& issues,
                   const StageWalkability* walkability) {
  // The checker is a temporary that lasts for this one statement, so the references it holds stay
  // valid throughout.
  StageChecker(stage, file, issues).Run(walkability);
}

void ValidateBridge(const BridgeTemplate& bridge, const std::string& file, std::vector<ValidationIssue>& issues) {
  // Pairs each wall's field name with a pointer, so both ends share one set of checks and the
  // walls are not copied.
  for (const auto& [name, wall] :
       {std::pair{"colliderS", &bridge.colliderS}, std::pair{"colliderN", &bridge.colliderN}}) {
    // The continue is needed because the width test below reads the wall's size.
    if (!wall->has_value()) {
      issues.push_back({file, name, "expected a generated end wall (run hushblade-stagegen regen), found none"});
      continue;
    }
    // Only the x size counts here; a wall exactly as wide as the deck passes.
    if ((*wall)->size.x < bridge.width)
      issues.push_back(
          {file, std::string(name) + ".size",
           fmt::format("expected a wall at least as wide as the deck ({}), found {}", bridge.width, (*wall)->size.x)});
  }
}

// The map's pointers are used without a null test, so each entry must lead to a template.
void ValidateMissions(const MissionDesigns& designs, const std::map<std::string, const StageTemplate*>& stages,
                      const std::string& file, std::vector<ValidationIssue>& issues) {
  for (size_t m = 0; m < designs.levelSetups.size(); ++m) {
    const LevelSetup& setup = designs.levelSetups[m];
    for (size_t s = 0; s < setup.stageSetups.size(); ++s) {
      const std::string path = fmt::format("missions[{}].stageSetups[{}]", m, s);
      const auto it = stages.find(setup.stageSetups[s]);
      if (it == stages.end()) {
        issues.push_back(
            {file, path, fmt::format("expected the name of a stage template, found \"{}\"", setup.stageSetups[s])});
        // Without a template there is nothing to ask about the girl.
        continue;
      }
      // In a design of three stages only s = 2 is last; in a design of one, the single stage is
      // also the last and needs the girl.
      const bool last = s + 1 == setup.stageSetups.size();
      if (last && !it->second->HasGirl())
        issues.push_back(
            {file, path,
             fmt::format("expected a rescue stage with the girl as the last stage, found \"{}\" without one",
                         it->first)});
      if (!last && it->second->HasGirl())
        issues.push_back(
            {file, path,
             fmt::format("expected a stage without the girl before the last one, found \"{}\" with her", it->first)});
    }
  }
}

}  // namespace hb
