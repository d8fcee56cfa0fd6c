#include "game/security/PatrolStates.h"

#include "engine/scene/Transform.h"
#include "game/security/Guard.h"

namespace hb {

void StasisState::Enter() {
  owner.PlayAnim("Idle");
  owner.ClearPath();
}

// ---- patrol ----

PatrolState::PatrolState(Guard& owner, int patrolPointIndex)
    : owner(owner), patrolPointIndex(patrolPointIndex), point(owner.PointAt(patrolPointIndex)) {}

void PatrolState::Enter() {
  owner.PlayAnim("Walk");
  owner.SetAgentSpeed(owner.speed);
  if (point) owner.MoveTo(point->GetTransform().Position());
}

void PatrolState::Execute() {
  if (!owner.Arrived()) return;
  const int count = owner.PointCount();
  if (point && !point->isStopPoint && count > 1)
    owner.ChangeState(std::make_unique<PatrolState>(owner, (patrolPointIndex + 1) % count));
  else
    owner.ChangeState(std::make_unique<WatchState>(owner, patrolPointIndex));
}

// ---- watch ----

WatchState::WatchState(Guard& owner, int patrolPointIndex)
    : owner(owner), patrolPointIndex(patrolPointIndex), point(owner.PointAt(patrolPointIndex)) {}

void WatchState::Enter() {
  owner.PlayAnim("Idle");
  owner.ClearPath();
  float rotY = owner.Yaw();
  const float angle1 = point ? point->angle1 : rotY;
  const float angle2 = point ? point->angle2 : rotY;
  while (rotY > angle2) rotY -= 360;
  while (rotY < angle1) rotY += 360;
  bool clockwise;
  if (rotY < angle2) {
    clockwise = point && point->isClockwiseFirst;
  } else if (angle1 + 360 - rotY > rotY - angle2) {
    // Facing outside the range, nearer its upper end: turn back down to it.
    clockwise = false;
  } else {
    // Nearer the lower end, a turn round: come up to it from below.
    clockwise = true;
    rotY -= 360;
  }
  sweep.rotY = rotY;
  sweep.angle1 = angle1;
  sweep.angle2 = angle2;
  sweep.clockwise = clockwise;
  sweep.turnsLeft = point ? point->turns : 0;
  sweep.waitTime = 0;
}

void WatchState::Execute() {
  if (!sweep.Step(owner)) return;
  const float interval = point ? point->interval : 0;
  if (sweep.turnsLeft > 0) {
    sweep.waitTime = interval;
    return;
  }
  const int count = owner.PointCount();
  if (count >= 2) {
    owner.ChangeState(std::make_unique<PatrolState>(owner, (patrolPointIndex + 1) % count));
    return;
  }
  // A lone stop point is watched for ever.
  sweep.waitTime = interval;
}

}  // namespace hb
