/*
 * Plays a stage's watchers forward in time without a scene. The constructor turns each watcher set
 * into a pose plus one entry in the list of its kind, and kindOf_ and kindIndex_ lead from the
 * pose back to that entry. Advance steps each entry's sweep or walk and writes the new yaw, and
 * for guards the position, into the pose. Guard and camera entries keep pointers into the stage's
 * watcher sets, so the stage must outlive the timeline and its sets must stay where they are.
 */
#include "game/security/WatcherTimeline.h"

#include <cmath>
#include <utility>

namespace hb {

namespace {

// Yaw counts from +z towards +x, while atan2 counts from +x towards +z, hence the subtraction: a
// step along +z gives 90 - 90 = 0, one along +x gives 90 - 0 = 90. The result is not wrapped, so a
// step towards -x and -z alike gives 90 + 135 = 225.
float YawOfStep(const Vector3& from, const Vector3& to) {
  return 90 - std::atan2(to.z - from.z, to.x - from.x) * Math::kRad2Deg;
}

// The point a guard starts at: his set's spawn point, or the first point.
int SpawnIndex(const GuardSetData& set) {
  // The first flagged point wins. A lone point needs no search, as index 0 is the answer either
  // way.
  if (set.patrolPoints.size() >= 2)
    for (size_t i = 0; i < set.patrolPoints.size(); ++i)
      if (set.patrolPoints[i].isSpawnPoint) return static_cast<int>(i);
  return 0;
}

}  // namespace

WatcherTimeline::WatcherTimeline(const StageTemplate& stage, WalkCorners corners, const GuardTuning& guard,
                                 const MachineGunTuning& gun)
    : cornersOf_(std::move(corners)), guard_(guard), gun_(gun) {
  for (const WatcherSet& set : stage.watcherSets) {
    WatcherPose pose;
    kindOf_.push_back(set.index());
    if (const auto* machineGun = std::get_if<MachineGunSetData>(&set)) {
      // Each branch pushes one index, which keeps kindIndex_ parallel to poses_: sets of gun,
      // guard, gun get 0, 0, 1.
      kindIndex_.push_back(static_cast<int>(guns_.size()));
      // The sweep runs in local yaw from 0; Advance adds the base kept in gunBases_, so base 90
      // and local -20 give 70.
      guns_.push_back(GunSweep::From(0, machineGun->RotationArc(), machineGun->clockwiseFirst));
      gunBases_.push_back(machineGun->StartingRotation());
      pose.eye = machineGun->position;
      pose.yaw = machineGun->StartingRotation();
    } else if (const auto* camera = std::get_if<SecurityCameraData>(&set)) {
      kindIndex_.push_back(static_cast<int>(cameras_.size()));
      // The template's angles are relative to the heading: heading 90 with angles -30 and 50
      // sweeps from 60 to 140 and starts at 100.
      const float angle1 = camera->angle1 + camera->heading, angle2 = camera->angle2 + camera->heading;
      // The head starts squared on the body, which faces the middle of the range.
      cameras_.push_back(CameraSweep::From((angle1 + angle2) * 0.5f, angle1, angle2, camera->clockwiseFirst));
      cameraSets_.push_back(camera);
      pose.eye = camera->position;
      pose.yaw = cameras_.back().yaw;
    } else {
      const auto& guardSet = std::get<GuardSetData>(set);
      kindIndex_.push_back(static_cast<int>(guards_.size()));
      GuardWalk walk;
      walk.set = &guardSet;
      pose.isGuard = true;
      pose.yaw = guardSet.guardYaw;
      const size_t count = guardSet.patrolPoints.size();
      if (count == 0) {
        walk.standing = true;
        pose.eye = guardSet.position;
      } else {
        const int start = SpawnIndex(guardSet);
        pose.eye = guardSet.PointPosition(static_cast<size_t>(start));
        const PatrolPointData& point = guardSet.patrolPoints[static_cast<size_t>(start)];
        if (point.isStopPoint) {
          walk.pointIndex = start;
          walk.watching = true;
          walk.sweep = GuardSweep::Facing(pose.yaw, point.angle1, point.angle2, point.isClockwiseFirst, point.turns);
        } else if (count == 1) {
          walk.standing = true;
        } else {
          // The route is a loop: of three points, a guard starting at 2 walks to 0.
          StartWalk(walk, static_cast<int>((static_cast<size_t>(start) + 1) % count), pose.eye);
        }
      }
      guards_.push_back(std::move(walk));
    }
    // Eyes lie on the ground plane; AdvanceGuard flattens its corners the same way, so heights
    // never count as distance.
    pose.eye.y = 0;
    poses_.push_back(pose);
  }
}

// Replaces the path under way. If the callback gives no corners, the next AdvanceGuard takes the
// guard as arrived without moving him.
void WatcherTimeline::StartWalk(GuardWalk& walk, int pointIndex, const Vector3& from) {
  walk.pointIndex = pointIndex;
  walk.watching = false;
  walk.corners = cornersOf_(from, walk.set->PointPosition(static_cast<size_t>(pointIndex)));
  walk.nextCorner = 0;
}

void WatcherTimeline::AdvanceGuard(GuardWalk& walk, WatcherPose& pose, float dt) {
  if (walk.standing) return;
  const size_t count = walk.set->patrolPoints.size();
  if (walk.watching) {
    const PatrolPointData& point = walk.set->patrolPoints[static_cast<size_t>(walk.pointIndex)];
    const bool ended = walk.sweep.Advance(guard_.speedTurning, dt);
    pose.yaw = walk.sweep.rotY;
    if (ended && walk.sweep.WatchOver(point.interval, count < 2))
      StartWalk(walk, static_cast<int>((static_cast<size_t>(walk.pointIndex) + 1) % count), pose.eye);
    return;
  }
  // The distance this step may cover, spent across corners: at speed 2 and dt 0.5 it is 1, and a
  // corner 0.4 away leaves 0.6 for the next leg.
  float left = guard_.speed * dt;
  while (left > 0 && walk.nextCorner < walk.corners.size()) {
    Vector3 target = walk.corners[walk.nextCorner];
    target.y = 0;
    const Vector3 to = target - pose.eye;
    const float distance = std::sqrt(to.x * to.x + to.z * to.z);
    // A corner at the guard's own position gives no direction, so he keeps his yaw.
    if (distance > 1e-4f) pose.yaw = YawOfStep(pose.eye, target);
    if (distance <= left) {
      pose.eye = target;
      left -= distance;
      ++walk.nextCorner;
    } else {
      // Here distance is greater than left, which is above 0, so the division is never by zero.
      pose.eye += to * (left / distance);
      left = 0;
    }
  }
  if (walk.nextCorner < walk.corners.size()) return;
  // Arrived: walk on through a plain point, or watch at a stop point.
  const PatrolPointData& point = walk.set->patrolPoints[static_cast<size_t>(walk.pointIndex)];
  if (!point.isStopPoint && count > 1) {
    StartWalk(walk, static_cast<int>((static_cast<size_t>(walk.pointIndex) + 1) % count), pose.eye);
    return;
  }
  walk.watching = true;
  // The watch turns on from the yaw of the last leg walked.
  walk.sweep = GuardSweep::Facing(pose.yaw, point.angle1, point.angle2, point.isClockwiseFirst, point.turns);
}

void WatcherTimeline::Advance(float dt) {
  for (size_t i = 0; i < poses_.size(); ++i) {
    WatcherPose& pose = poses_[i];
    const size_t k = static_cast<size_t>(kindIndex_[i]);
    switch (kindOf_[i]) {
      case 0:
        guns_[k].Advance(gun_.rotationSpeed, dt);
        pose.yaw = gunBases_[k] + guns_[k].localYaw;
        break;
      case 1: AdvanceGuard(guards_[k], pose, dt); break;
      default:
        cameras_[k].Advance(cameraSets_[k]->rotationSpeed, dt);
        pose.yaw = cameras_[k].yaw;
        break;
    }
  }
}

}  // namespace hb
