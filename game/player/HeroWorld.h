#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/MissionTypes.h"
#include "game/player/PlayerTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

class Component;
class Entity;

// What the hero and its companions need from the rest of the gameplay scene:
// the game flow (GameManager), the level (LevelManager), the stage's security
// (SecurityManager), the popups, the skill panel, the cash counter and the
// advertising. One component of the scene implements it (as a second base);
// the hero finds it like a scene singleton. Until one exists the hero stands
// still: the phase reads InStasis and every call is ignored (logged once).
class HeroWorld {
 public:
  virtual ~HeroWorld() = default;

  // The implementer in the loaded scenes (the first active one), or a
  // stand-in that holds the hero still.
  static HeroWorld& Get();

  // --- game flow ---
  virtual MovementProtocol GetMovementProtocol() const = 0;
  // Index of the current entry of SectionDatas().
  virtual int Section() const = 0;
  virtual bool IsInLevelDesignMode() const = 0;
  // Screen recording: the joystick graphic stays hidden.
  virtual bool IsInRecordingMode() const = 0;
  // The hero passed the current section's start (phase InBridge).
  virtual void EnterSection() = 0;
  // The hero passed the current section's end (phase InStage).
  virtual void ExitSection() = 0;
  // The hero's final death reports the level end with won = false.
  virtual void SendLevelEndEvent(bool won) = 0;
  // The hero revived in the current section.
  virtual void SetIsReviveUsed(bool used) = 0;
  // Level-design mode: the hero's death ends the designed stage.
  virtual void EndStage(bool won) = 0;

  // --- level ---
  virtual const std::vector<SectionData>& SectionDatas() const = 0;
  // Length of every bridge along the stage axis, world units.
  virtual float BridgeLength() const = 0;
  // Number of stage setups of the level (the last stage's number).
  virtual int StageSetupCount() const = 0;
  // The skin a "SkinModel" pickup of this level gives.
  virtual int LevelSkinIndex() const = 0;
  // Where a dropped wall goes: the current stage's environment node.
  virtual Entity* StageEnvironmentTransf() const = 0;

  // --- security ---
  // The current stage is on alert.
  virtual bool IsInAlertState() const = 0;
  virtual void SpawnPlayerHitReg(const Vector3& position) = 0;
  virtual void OnPlayerDead() = 0;

  // --- interface and advertising ---
  // Opens the loss popup `delay` seconds from now.
  virtual void OpenLossPopup(float delay) = 0;
  // Opens the merchant popup at once.
  virtual void OpenMerchantPopup() = 0;
  // Removes a skill's entry from the skill panel.
  virtual void RemoveSkill(Skill skill) = 0;
  // The cash counter counts up (or down) by `amount`.
  virtual void IncreaseCashUI(int amount, bool hideAfter) = 0;
  // Sets the interstitial placement label and asks for an interstitial.
  virtual void ShowInterstitial(const std::string& fsLocation) = 0;
};

}  // namespace hb
