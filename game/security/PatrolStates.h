#pragma once

#include "engine/scene/Object.h"
#include "game/level/PatrolPoint.h"
#include "game/security/GuardSweep.h"
#include "game/security/IState.h"

namespace hb {

class Guard;

// Standing still, looking where it looks, until something else moves it.
class StasisState : public IState {
 public:
  explicit StasisState(Guard& owner) : owner(owner) {}

  void Enter() override;
  void Execute() override {}
  void Exit() override {}
  const char* Name() const override { return "StasisState"; }

  Guard& owner;
};

// Walking to patrol point `patrolPointIndex`. On arrival it walks on to the
// next point, or watches when the point is a stop point (or the only one).
class PatrolState : public IState {
 public:
  PatrolState(Guard& owner, int patrolPointIndex);

  void Enter() override;
  void Execute() override;
  void Exit() override {}
  const char* Name() const override { return "PatrolState"; }

  Guard& owner;
  int patrolPointIndex;
  Ref<PatrolPoint> point;  // taken when the state is made
};

// Standing at a stop point, sweeping the gaze `turns` times over the point's
// watch range [angle1, angle2] with `interval` seconds between sweeps, then
// walking on; a guard with a single point watches for ever. A guard facing
// outside the range first turns into it the shorter way.
class WatchState : public IState {
 public:
  WatchState(Guard& owner, int patrolPointIndex);

  void Enter() override;
  void Execute() override;
  void Exit() override {}
  const char* Name() const override { return "WatchState"; }

  Guard& owner;
  int patrolPointIndex;
  Ref<PatrolPoint> point;  // taken when the state is made
  GuardSweep sweep;        // rotY, angle1, angle2, clockwise, turnsLeft, waitTime
};

}  // namespace hb
