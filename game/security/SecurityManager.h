#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/core/MissionPorts.h"
#include "game/core/Pool.h"
#include "game/core/SceneSingleton.h"
#include "game/player/Opponents.h"
#include "game/security/WatcherKinds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hb {

class Guard;
class SecurityAgent;

// The stage result's triple: guards left alive, guards killed, and whether
// any watcher ever saw the hero in the stage.
struct SecurityRating {
  int32_t guardsSpared = 0;
  int32_t guardsKilled = 0;
  bool detected = false;

  bool operator==(const SecurityRating&) const = default;
};

// The coordinator of the watchers of the stage the hero is in. It places a
// stage's watchers from its template (PlaceStageWatchers, by the table of
// watcher kinds). Every frame it folds the agents' sight flags and the guards'
// own alert flags into the stage's alert (barring the way out while it lasts)
// and remembers where the hero was last seen; it starts a stage's agents one
// frame after StartStage, keeps the stage tally, pays the takedown money,
// sends the guards back to patrol when the hero dies (HeroDied), and owns the
// pool of projectiles and hit effects. It answers the hero's questions: is the
// stage on alert, which guards can his weapons strike, where do thrown weapons
// pool.
class SecurityManager : public SceneSingleton<SecurityManager>, public StageAlarm, public Opponents {
 public:
  // Cash paid per guard killed (tripled under the money skill).
  static inline int32_t takedownMoney = 10;
  // Cash paid per undetection reward (tripled under the money skill).
  static inline int32_t undetectionMoney = 10;
  // The shared fire clock of permanent chasing: this many seconds, give or take kFireRoundJitter.
  static constexpr float kFireRoundTime = 0.25f;
  static constexpr float kFireRoundJitter = 0.1f;

  // ---- authored ----
  Ref<Entity> projectileParentTransf;    // parent of pooled projectiles and hit effects
  const Prefab* playerHitReg = nullptr;  // root carries a PoolParticle: where the hero is hit
  const Prefab* guardHitReg = nullptr;   // root carries a PoolParticle: where a guard is hit
  WatcherPrefabs watcherPrefabs;         // what PlaceStageWatchers places

  // ---- state ----
  // The agents placed for the most recently placed stage, in the order of the
  // watcher kinds (machine guns, guards, cameras).
  std::vector<Ref<PoolObject>> StageSecurityAgents;
  // The agents of the current stage, as StageSecurityAgents when it started.
  std::vector<Ref<SecurityAgent>> securityAgents;
  // Set once a guard investigating LastSeenPosition has arrived there;
  // cleared whenever the hero is seen.
  bool ReachedLastPosition = false;
  // The game flow's developer flag, copied whenever the guards are alerted.
  bool PermanentChasing = false;
  // Once any agent has seen the hero in this stage.
  bool detectedAtLeastOnce = false;
  // Seconds until a firing guard may shoot again in permanent chasing; falls
  // every frame and may go negative.
  float timeTilNextRound = 0;
  // Cash earned in this stage (takedowns here, section rewards by the flow).
  int32_t MoneyCollected = 0;

  // The guards among securityAgents, same order.
  const std::vector<Ref<Guard>>& Guards() const { return guards; }
  const Vector3& LastSeenPosition() const { return lastSeenPosition; }
  // At least one agent sees the hero.
  bool IsPlayerInSight() const override { return isPlayerInSight; }
  bool IsInAlertState() const override { return isInAlertState; }
  int32_t Kills() const { return casualties; }
  bool Detected() const { return detectedAtLeastOnce; }
  // Guards the hero has passed unnoticed (nothing in play marks one yet).
  int32_t StealthPassCount() const;
  Transform* ProjectileParentTransf() const override;
  // The pool of projectiles and hit effects, made on first use.
  Pool& SecurityPool();

  // ---- Opponents ----
  // The stage's guards (the killable watchers), in placement order.
  void GatherTargets(std::vector<IKillable*>& out) const override;
  Pool& ProjectilePool() override { return SecurityPool(); }

  // Returns the previous stage's agents to the level builder's pool and places
  // those of stage `stage` (from 1) from its template's sets at its section
  // offset (PlaceWatchers): StageSecurityAgents becomes them.
  void PlaceStageWatchers(int stage);
  // Resets the tally, calms the stage and, one frame later, takes
  // StageSecurityAgents, activates and starts them.
  void StartStage();
  // Level-design tools: starts the given agents half a second from now.
  void StartStageLevelDesignMode(const std::vector<SecurityAgent*>& agents);
  // Alerts every guard that can reach the hero (called on a cone's first sight).
  void AlertAllGuards();
  void UpdateLastSeenPosition();
  void ResetTimeTilNextRound();
  // Counts the kill and pays the takedown money at the guard's position.
  void OnGuardKilled(Guard& guard);
  // Pays one undetection reward where the hero stands (UndetectionRewardDue).
  void PayUndetectionReward(const Vector3& position);
  // Clears every agent's sight flag and sends the living guards back to patrol.
  void OnPlayerDead();
  void SpawnGuardHitReg(const Vector3& position);
  void SpawnPlayerHitReg(const Vector3& position);
  SecurityRating GetRating() const;

  void Awake() override;
  void Update() override;

 private:
  // Pays `baseAmount` (tripled under the money skill) at `position`: the cash, the save, the stage's tally, the drop.
  void PayReward(int32_t baseAmount, const Vector3& position);
  // Folds the sight and alert flags into the stage's alert (every frame).
  void UpdateAlertState();
  // The way out of the current stage: barred (true) or open.
  static void ToggleExit(bool closed);
  void SpawnHitReg(const Prefab* prefab, const Vector3& position);
  // Guards and counters for a new list of agents.
  void TakeAgents(const std::vector<SecurityAgent*>& agents);
  Routine IInitAgents(float delay);
  Routine IInitAgentsLevelDesignMode();

  std::vector<Ref<Guard>> guards;
  Vector3 lastSeenPosition{0, 0, 0};
  bool isPlayerInSight = false;
  bool isInAlertState = false;
  std::unique_ptr<Pool> securityPool;
  int32_t casualties = 0;
  int32_t guardsTotal = 0;
  std::vector<bool> guardPastUnnoticedBools;
};

}  // namespace hb
