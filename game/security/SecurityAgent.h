#pragma once

#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/core/PoolObject.h"

namespace hb {

// Base of every watcher of a stage (guard, security camera, machine gun).
// Its view cone writes IsPlayerInSight; the SecurityManager folds the flags of
// all agents into the stage's alert every frame.
class SecurityAgent : public PoolObject {
 public:
  // ---- authored ----
  Ref<Entity> alertObj;  // the alert marker shown over the agent

  // ---- state ----
  // True while the agent's view cone sees the hero (written by the cone).
  bool IsPlayerInSight = false;

  // Clears the sight flag, hides the marker, then Patrol().
  virtual void StartStage();
  virtual void FollowPlayer() {}
  virtual void LosePlayer() {}
  // Hides the marker.
  virtual void Patrol();
  // Calls Patrol().
  virtual void EndStage();

 protected:
  void HideAlertMarker();
};

}  // namespace hb
