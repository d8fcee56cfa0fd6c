#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "game/security/ViewCone.h"

namespace hb {

class SecurityAgent;

// The view cone of a watcher (guard, camera, machine gun): a fan of radius 6
// and opening 80 degrees, green while calm and red while it sees the hero.
// Every 0.05 s from enabling it tests whether the hero stands inside it with
// a clear line of sight; a change sets its agent's IsPlayerInSight, and first
// sight alerts the stage's guards. The fan is rebuilt every frame after the
// frame's updates and routines, so it shows where its holder ended the frame.
class ArcFOV : public ViewCone {
 public:
  // Seconds between two sight tests.
  static constexpr float kSightTestInterval = 0.05f;
  // Every arc cone is this size, whatever is authored.
  static constexpr float kViewRadius = 6;
  static constexpr float kViewAngle = 80;

  // ---- authored ----
  Ref<SecurityAgent> securityAgent;  // the agent this cone reports to

  // ---- state ----
  bool isGuard = false;  // the agent is a Guard; set at start

  // Looks red at once (the stage is chasing for good), whatever it sees.
  void TurnRed();
  // The sight test (run by the routine; public for the level-design tools).
  void FindPlayer() override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool HeroVisible() const;

  RoutineHandle sightRoutine_;
};

}  // namespace hb
