#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/core/MissionPorts.h"
#include "game/core/MissionTypes.h"
#include "game/player/PlayerTypes.h"

#include <cstdint>

namespace hb {

class Player;

// Turns the joystick's angle and speed fraction into the hero's velocity and
// facing, runs the section boundary checks, and walks the hero across bridges
// on its own.
class PlayerMovementController : public Component {
 public:
  // How far onto the bridge into a section, in units, the interstitial is asked for.
  static constexpr float safeFSDistance = 1;
  // Speed fractions below this are ignored: one fifteenth of the joystick radius.
  static constexpr float kDeadZone = 0.1f;

  Ref<Rigidbody> rb;
  Ref<Entity> rotTransf;      // the facing node (Player.rotTransf)
  float speed = 4;            // walking, units per second
  float speedRunning = 6.5f;  // running on alert, units per second
  // How far past a section's start (end) point along z the hero must be to
  // enter (leave) the section.
  float sectionStartOffset = 0.5f;
  float sectionEndOffset = 0.5f;

  PlayerMovementState State = PlayerMovementState::Idling;
  // The level and stage the bridge interstitial was last asked for.
  int32_t lastFSLevel = 0;
  int32_t lastFSStage = 0;

  // Units per second at full deflection, with the skill and developer factors.
  float Speed() const;
  bool Seen() const;
  // The entry of the level's sections at the game flow's index, or nullptr
  // when the index is past the list.
  const SectionData* CurrentSectionData() const;

  // angle: radians from screen right towards screen up; speedPercentage 0..1.
  void TryMove(float angle, float speedPercentage);
  void StopMoving();
  void ResetRB();
  // Walks the hero to the middle of the bridge after section `sectionIndex`.
  void MoveToMidBridge(int sectionIndex);
  // The same after the last section.
  void MoveToEndBridge();
  Routine IMoveTo(Vector3 destination);

  void Awake() override;

 private:
  void CheckSectionStart(const MissionPhase& phase);
  // False when the hero is past the end of the last stage without the girl:
  // the way out is refused (ExitRefused, once per arrival there).
  bool CheckSectionEnd(const MissionPhase& phase);
  void CheckInterstitial(const MissionPhase& phase);
  // Plays the state's animation on a change; true when it changed.
  bool SetState(PlayerMovementState state);
  bool CarriesGirl() const;

  Ref<Player> player_;
  bool refusedAtExit_ = false;
};

}  // namespace hb
