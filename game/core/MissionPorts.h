#pragma once

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "game/core/MissionTypes.h"

#include <vector>

// The few questions that the hero, the watchers and the popups ask of the
// rest of a mission, each behind a small interface that one component of the
// scene answers (as a second base). Notices of what happened go the other
// way, on the scene's event channel (GameEvents.h).
namespace hb {

class Entity;

// The mission's phase, answered by the mission flow.
class MissionPhase {
 public:
  virtual ~MissionPhase() = default;
  virtual MovementProtocol GetMovementProtocol() const = 0;
  // Index of the current entry of LevelSections::Sections().
  virtual int Section() const = 0;
  // One stage played on its own, for its author.
  virtual bool IsInLevelDesignMode() const = 0;
  // Screen recording: the joystick graphic stays hidden.
  virtual bool IsInRecordingMode() const = 0;
  // Every stage chases the hero from the start.
  virtual bool PermanentChasing() const = 0;

  // The answerer in the loaded scenes, or a stand-in that holds the hero
  // still (InStasis, said once in the log) where no mission runs.
  static const MissionPhase& Get();
};

// The level as built, answered by the level builder.
class LevelSections {
 public:
  virtual ~LevelSections() = default;
  virtual const std::vector<SectionData>& Sections() const = 0;
  // Length of every bridge along the stage axis, world units.
  virtual float BridgeLength() const = 0;
  // Number of stage setups of the level (the last stage's number).
  virtual int StageSetupCount() const = 0;
  // The skin a "SkinModel" pickup of this level gives.
  virtual int OfferedSkin() const = 0;
  // Where a dropped wall goes: the current stage's environment node.
  virtual Entity* StageEnvironmentTransf() const = 0;

  // The answerer in the loaded scenes, or a stand-in with no sections.
  static const LevelSections& Get();
};

// Whether the current stage is on alert, and whether any of its watchers sees
// the hero right now, answered by the stage's security.
class StageAlarm {
 public:
  virtual ~StageAlarm() = default;
  virtual bool IsInAlertState() const = 0;
  virtual bool IsPlayerInSight() const = 0;

  // The answerer in the loaded scenes, or a stand-in that is never alarmed
  // and never sees the hero.
  static const StageAlarm& Get();
};

// The first component of the loaded scenes that answers `Port`, or nullptr.
// Remembered until that component is destroyed, so a scene reload finds the
// new scene's answerer.
template <typename Port>
Port* FindPort() {
  static Ref<Component> owner;
  static Port* port = nullptr;
  if (!owner) {
    port = Engine::Current().Scenes().FindFirst<Port>();
    owner.Reset(dynamic_cast<Component*>(port));
  }
  return owner ? port : nullptr;
}

}  // namespace hb
