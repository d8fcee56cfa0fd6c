/*
 * Turns a stick angle and a speed fraction into a velocity on the ground plane, a yaw for the
 * facing node and a movement state whose change restarts the animation. TryMove runs the boundary
 * checks before it sets the velocity, because the end check can forbid forward motion. Those
 * checks compare the hero's z with the current section and answer with published events, leaving
 * any change of phase to the listeners. The bridge walk is separate: a routine moves the transform
 * directly and leaves the body at rest.
 */
#include "game/player/PlayerMovementController.h"

#include "engine/core/Log.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/MoveableObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerPickupController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hb {

void PlayerMovementController::Awake() { player_.Reset(GetComponent<Player>()); }

float PlayerMovementController::Speed() const {
  const PlayerPickupController* pickup = player_ ? player_->PickupController() : nullptr;
  const bool carrying = pickup != nullptr && pickup->Item == PlayerItem::Object;
  // A carried object keeps the hero at walking speed even on alert.
  float value = Seen() && !carrying ? speedRunning : speed;
  // The factors multiply: on alert, with empty arms and both skills, 6.5 * 1.5 * 1.4 = 13.65 units
  // per second. With a carried object the same product starts from 4 and gives 8.4.
  if (player_ && player_->DoubleSpeed()) value *= 1.5f;
  if (player_ && player_->Invincible()) value *= 1.4f;
  return value;
}

bool PlayerMovementController::Seen() const { return StageAlarm::Get().IsInAlertState(); }

const SectionData* PlayerMovementController::CurrentSectionData() const {
  const std::vector<SectionData>& sections = LevelSections::Get().Sections();
  const int index = MissionPhase::Get().Section();
  return index >= 0 && static_cast<size_t>(index) < sections.size() ? &sections[index] : nullptr;
}

void PlayerMovementController::TryMove(float angle, float speedPercentage) {
  // Inside the dead zone the last velocity and state stay as they were; bringing the hero to rest
  // takes a call to StopMoving.
  if (speedPercentage < kDeadZone) return;
  const MissionPhase& phase = MissionPhase::Get();
  const bool levelDesign = phase.IsInLevelDesignMode();
  if (!levelDesign && CurrentSectionData() == nullptr) return;
  if (phase.GetMovementProtocol() == MovementProtocol::InStasis) return;
  bool wayOutRefused = false;
  if (!levelDesign) {
    CheckSectionStart(phase);
    wayOutRefused = !CheckSectionEnd(phase);
    CheckInterstitial(phase);
  }

  // Angle 0 gives +x and yaw 90, pi/2 gives +z and yaw 0. Half deflection at speed 4 makes 2 units
  // per second. The y part is 0, so a vertical velocity the body had is overwritten too.
  Vector3 velocity = Vector3(std::cos(angle), 0, std::sin(angle)) * Speed() * speedPercentage;
  // Refused at the stage's end, he stops there: he may turn back or walk
  // along the edge, never on up the bridge and off the level.
  if (wayOutRefused) velocity.z = std::min(velocity.z, 0.0f);
  if (rb) rb->velocity = velocity;
  // Screen up (angle pi/2) faces world +z, the yaw 0.
  if (rotTransf) rotTransf->GetTransform().SetLocalEulerAngles({0, 90.0f - angle * Math::kRad2Deg, 0});

  if (Seen()) {
    // SetState reports a change, so the bush effects below start once on the switch to walking and
    // not on each further call.
    SetState(PlayerMovementState::Running);
  } else if (SetState(PlayerMovementState::Walking) && player_ && player_->InBush) {
    player_->ToggleBushEffects(true);  // he starts pushing through the leaves
  }
}

void PlayerMovementController::StopMoving() {
  ResetRB();
  if (SetState(PlayerMovementState::Idling) && player_ && player_->InBush) player_->ToggleBushEffects(false);
}

void PlayerMovementController::ResetRB() {
  if (!rb) return;
  rb->velocity = Vector3(0);
  rb->angularVelocity = Vector3(0);
}

// The new state is stored before PlayAnim runs, so what the player reads from here is already
// current. Asking for the present state does nothing, which keeps a held stick from restarting the
// animation.
bool PlayerMovementController::SetState(PlayerMovementState state) {
  if (State == state) return false;
  State = state;
  if (player_) player_->PlayAnim();
  return true;
}

bool PlayerMovementController::CarriesGirl() const {
  const PlayerPickupController* pickup = player_ ? player_->PickupController() : nullptr;
  return pickup != nullptr && pickup->PickedUpObject && pickup->PickedUpObject->GetEntity().CompareTag("Girl");
}

// With a start point at z 10 and the offset 0.5, the event goes out beyond z 10.5. There is no
// flag here: it is the change of protocol away from InBridge that ends the publishing.
void PlayerMovementController::CheckSectionStart(const MissionPhase& phase) {
  if (phase.GetMovementProtocol() != MovementProtocol::InBridge) return;
  const SectionData* section = CurrentSectionData();
  if (section == nullptr) return;
  if (GetTransform().Position().z > section->startPoint.z + sectionStartOffset) Publish(*this, SectionEntered{});
}

bool PlayerMovementController::CheckSectionEnd(const MissionPhase& phase) {
  if (phase.GetMovementProtocol() != MovementProtocol::InStage) return true;
  const SectionData* section = CurrentSectionData();
  if (section == nullptr) return true;
  // Back inside the limit, the refusal is armed again. With an end point at z 40, a hero without
  // the girl is told once beyond 40.5 and hears it again only after returning to 40.5 or less.
  if (GetTransform().Position().z <= section->endPoint.z + sectionEndOffset) {
    refusedAtExit_ = false;
    return true;
  }
  // The last stage of a mission is left only with the girl in the hero's arms.
  const bool lastStage = PlayerDataManager::PlayerData().stage == LevelSections::Get().StageSetupCount();
  // All three conditions must hold to refuse; a section without enemies lets him out even on the
  // last stage. The stage number equals the setup count there, so it counts from 1.
  if (section->hasEnemies() && lastStage && !CarriesGirl()) {
    if (!refusedAtExit_) Publish(*this, ExitRefused{});
    refusedAtExit_ = true;
    return false;
  }
  refusedAtExit_ = false;
  Publish(*this, SectionExited{});
  return true;
}

void PlayerMovementController::CheckInterstitial(const MissionPhase& phase) {
  if (phase.GetMovementProtocol() != MovementProtocol::InBridge) return;
  const SectionData* section = CurrentSectionData();
  if (section == nullptr) return;
  const PlayerData& data = PlayerDataManager::PlayerData();
  const int32_t level = data.level;
  const int32_t stage = data.stage;
  // Just the latest level and stage pair is remembered, so a retry of the same stage does not ask
  // again, while a different pair does.
  if (lastFSLevel == level && lastFSStage == stage) return;
  // The bridge ends at the section's start point, so its near end lies one bridge length before
  // it. With a start at z 50, a bridge of 20 and the distance 1, the request comes beyond z 31.
  const float askAt = section->startPoint.z - LevelSections::Get().BridgeLength() + safeFSDistance;
  if (GetTransform().Position().z <= askAt || level <= 1 || stage <= 1) return;
  // The pair is stored before publishing, so a listener that leads back here cannot cause a second
  // request.
  lastFSLevel = level;
  lastFSStage = stage;
  Publish(*this, InterstitialAsked{"load_stage_" + std::to_string(level) + "_" + std::to_string(stage)});
}

void PlayerMovementController::MoveToMidBridge(int sectionIndex) {
  const LevelSections& level = LevelSections::Get();
  const std::vector<SectionData>& sections = level.Sections();
  if (sectionIndex < 0 || static_cast<size_t>(sectionIndex) >= sections.size()) {
    Log::Warning("MoveToMidBridge: no section {} (the level has {})", sectionIndex, sections.size());
    return;
  }
  StartRoutine(IMoveTo(sections[sectionIndex].endPoint + Vector3(0, 0, level.BridgeLength() * 0.5f)));
}

void PlayerMovementController::MoveToEndBridge() {
  // An empty list gives index -1, which the range check in MoveToMidBridge turns into a warning
  // and no walk.
  MoveToMidBridge(static_cast<int>(LevelSections::Get().Sections().size()) - 1);
}

// The destination is taken by value because the routine outlives the call that started it. The
// hero keeps his own height: the y of the destination is ignored.
Routine PlayerMovementController::IMoveTo(Vector3 destination) {
  SetState(PlayerMovementState::Running);
  Transform& transf = GetTransform();
  const Vector3 start = transf.Position();
  const Vector3 end(destination.x, start.y, destination.z);
  const Vector3 path = end - start;
  // A path of no length has no direction, so the old facing stays.
  if (rotTransf && glm::length(path) > 1e-6f) rotTransf->GetTransform().SetLocalEulerAngles({0, Math::YawOf(path), 0});
  // The plain running speed: skills do not hurry the automatic walk.
  const float duration = speedRunning > 0 ? glm::length(path) / speedRunning : 0;
  co_await Over(duration, [&](float fraction) { transf.SetPosition(Math::Lerp(start, end, fraction)); });
  transf.SetPosition(end);
  ResetRB();
  SetState(PlayerMovementState::Idling);
}

}  // namespace hb
