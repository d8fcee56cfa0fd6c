#pragma once

#include "engine/core/Math.h"
#include "game/security/GuardSweep.h"
#include "game/security/IState.h"

namespace hb {

class Guard;

// Running after the hero while another watcher sees him; once nobody does,
// investigating where he was last seen.
class ChaseState : public IState {
 public:
  explicit ChaseState(Guard& owner) : owner(owner) {}

  void Enter() override;
  void Execute() override;
  void Exit() override {}
  const char* Name() const override { return "ChaseState"; }

  Guard& owner;
};

// Standing, turning towards the hero at speedSteering and shooting whenever
// the aim is within half the firing arc of him: the first shot half a firing
// period after the state begins, then one every 1 / attackSpeed seconds. A
// shot that is due while the aim is outside the arc waits until it is in.
class FireState : public IState {
 public:
  explicit FireState(Guard& owner) : owner(owner) {}

  void Enter() override;
  void Execute() override;
  void Exit() override {}
  const char* Name() const override { return "FireState"; }

  Guard& owner;
  float timeTilNextRound = 0;  // seconds; may go negative while the aim is off
  float rot0 = 0;              // current yaw
  float rot1 = 0;              // yaw facing the hero, within half a turn of rot0
};

// Running to where the hero was last seen. Once any investigating guard has
// arrived there (SecurityManager.ReachedLastPosition), every investigating
// guard looks around where it stands: two sweeps over its yaw ± 60 with two
// seconds between them, then back to patrol, no longer alerted.
class InvestigateState : public IState {
 public:
  // Seconds between the two look-around sweeps.
  static constexpr float interval = 2;
  // The look-around range either side of the yaw the guard stopped at, degrees.
  static constexpr float kLookAroundAngle = 60;
  static constexpr int kLookAroundTurns = 2;

  explicit InvestigateState(Guard& owner);

  void Enter() override;
  void Execute() override;
  void Exit() override {}
  const char* Name() const override { return "InvestigateState"; }

  Guard& owner;
  Vector3 position;  // SecurityManager.LastSeenPosition when the state was made
  GuardSweep sweep;  // rotY, angle1, angle2, clockwise, turnsLeft, waitTime
  bool watchingAround = false;
};

}  // namespace hb
