/*
 * Moves a guard along its route: PatrolState walks to a point, then hands over to the next
 * PatrolState or to a WatchState, which returns to walking once its sweeps are done. StasisState
 * never leaves by itself. The walking and watching states pass on only the point's index and look
 * the point up again when made.
 */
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
  const float rotY = owner.Yaw();
  // Without a point both ends are the guard's own yaw, so the sweep ends on the first frame that
  // turns.
  sweep = GuardSweep::Facing(rotY, point ? point->angle1 : rotY, point ? point->angle2 : rotY,
                             point && point->isClockwiseFirst, point ? point->turns : 0);
}

void WatchState::Execute() {
  if (!sweep.Step(owner)) return;
  const int count = owner.PointCount();
  if (!sweep.WatchOver(point ? point->interval : 0, count < 2)) return;
  // WatchOver has returned false for fewer than two points, so the modulo cannot divide by zero.
  owner.ChangeState(std::make_unique<PatrolState>(owner, (patrolPointIndex + 1) % count));
}

}  // namespace hb
