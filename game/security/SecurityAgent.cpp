/*
 * Gives agents a shared start and end of a stage, both leading back to Patrol.
 */
#include "game/security/SecurityAgent.h"

namespace hb {

void SecurityAgent::StartStage() {
  // Cleared before Patrol because an override may read it: the camera's patrol routine switches to
  // following when it is set.
  IsPlayerInSight = false;
  HideAlertMarker();
  Patrol();
}

void SecurityAgent::Patrol() { HideAlertMarker(); }

void SecurityAgent::EndStage() { Patrol(); }

void SecurityAgent::HideAlertMarker() {
  if (alertObj) alertObj->SetActive(false);
}

}  // namespace hb
