#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MissionPorts.h"
#include "game/core/MissionTypes.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/ScreenCapture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

class CashUI;
class FadingSceneTransition;
class GameplayVehicle;
class StageResultUI;

// Runs one mission of the "Gameplay" scene, from the scene start to the
// reload that starts the next one: builds the level, walks the hero through
// its sections (InBridge -> InStage -> InBridge, with a one-second camera
// glide in InStasis between stages), pays the section rewards, reports each
// stage to analytics, plays the end ride and reloads the scene through the
// loading bar. It answers the mission's phase (MissionPhase) and listens on
// the scene's event channel for what the hero, the level and the popups
// report: the section boundaries, the hero's death and revive, the money
// counted, the player's choices in the popups.
class GameManager : public SceneSingleton<GameManager>, public MissionPhase {
 public:
  // Money paid when a section is left.
  static constexpr int32_t bridgeMoneyReward = 100;
  // Seconds the camera takes to glide to the next stage.
  static constexpr float kGlideTime = 1;
  // Interstitial before the scene loads of the end of a mission and of the
  // main-menu button; published by the remote configuration.
  static inline bool hasEndgameFS = false;
  // Screenshot counter of the capture file names, shared with the main menu.
  static inline int32_t& captureIndex = ScreenCapture::captureIndex;

  // ---- authored ----
  bool isInLevelDesignMode = false;
  bool isInRecordingMode = false;
  bool permanentChasing = false;
  Ref<Text> stageText;     // "Mission N"
  Ref<hb::CashUI> cashUI;  // read through CashUI()
  Ref<StageResultUI> stageResultUI;
  std::vector<Ref<Entity>> hideInEndgameObjs;
  Ref<Entity> endgameDancePack;
  Ref<FadingSceneTransition> fadingSceneTransition;
  Ref<Entity> loadingPanel;
  Ref<Image> loadingProgressFill;
  // Seconds the mission label stays up when shown, then fades out over labelFadeTime.
  float labelShowTime = 2;
  float labelFadeTime = 0.5f;

  // ---- state ----
  // The vehicle of the intro and of the end ride; set by the level builder.
  Ref<GameplayVehicle> EndGameVehicle;
  bool isRetryUsed = false;
  double stageStartTime = 0;
  hb::MovementProtocol protocolBeforePause = hb::MovementProtocol::InStasis;

  void SetMovementProtocol(hb::MovementProtocol protocol) { movementProtocol = protocol; }
  bool IsReviveUsed() const { return isReviveUsed; }
  // The hero revived in the current section (HeroRevived).
  void SetIsReviveUsed(bool used) { isReviveUsed = used; }
  int32_t Level() const;
  void SetLevel(int32_t level);
  int32_t Stage() const;
  void SetStage(int32_t stage);
  // The entry of the level's sections at Section(), or nullptr past the end.
  const SectionData* CurrentSectionData() const;
  hb::CashUI* CashUI() const { return cashUI.Get(); }
  bool IsPaused() const { return paused; }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Builds the level of PlayerData.level and starts section 0.
  void StartNewLevel();
  // Opens the way into the current section and, for a stage, sets it up.
  void PrepareSection();
  void GiveMoney(const Vector3& position, int32_t amount);
  // Pauses the hero (the pause popup restores the phase with Resume).
  void PauseGame();
  void Resume();
  // Puts the hero half a bridge before the current section again.
  void Retry();
  void EndLevel();
  // The victory popup has paid and saved: ride off and reload the scene.
  void OnPopupLevelRewardClosed();
  void LoadMainMenuAsync(float delay, float minTime);
  void StartMovementProtocolForLevelDesign() { movementProtocol = hb::MovementProtocol::InStage; }
  void SetupEndGameDancePosition(const Vector3& position);
  // Writes "CaptureNN.png" into the data folder (the renderer draws the frame).
  void Capture();

  Routine IFirstTimeStart();
  Routine IGlideCameraToNextStage();
  Routine IRide(float delay);
  // The reload of "Gameplay" (reload true) or the load of "MainMenu".
  Routine ILoadScene(bool reload, float delay, float minTime);
  Routine IShowStageText();

  // The hero passed the current section's start (phase InBridge -> InStage).
  void EnterSection();
  // The hero passed the current section's end (phase InStage -> InBridge).
  void ExitSection();
  // Reports the current stage's end to analytics (and a mission win).
  void SendLevelEndEvent(bool won);
  // The cash counter counts up (or down) by `amount`.
  void IncreaseCashUI(int amount, bool hideAfter);

  // ---- MissionPhase ----
  hb::MovementProtocol GetMovementProtocol() const override { return movementProtocol; }
  int Section() const override { return section; }
  bool IsInLevelDesignMode() const override { return isInLevelDesignMode; }
  bool IsInRecordingMode() const override { return isInRecordingMode; }
  bool PermanentChasing() const override { return permanentChasing; }

  // The lower-case name of a Skin value, as analytics reports it ("ghostrider").
  static std::string UsedSkinName(int32_t skin);

 private:
  void NormalStart();
  // Has the level builder build the mission's level, then places the vehicles
  // and the end-of-mission group where it ends.
  void BuildLevel();
  void CommonSetUp();
  void ReadRemoteParameters();
  void DeveloperKeys();
  // The start event of the stage being entered.
  void SendLevelStartEvent();

  int section = 0;
  hb::MovementProtocol movementProtocol = hb::MovementProtocol::InStasis;
  bool isReviveUsed = false;
  bool paused = false;
  bool gliding = false;
  bool remoteParametersRead = false;
  RoutineHandle stageTextRoutine;
  Vector3 groundColor{1, 1, 1};  // the built level's platforms, which the cones' colours suit
};

}  // namespace hb
