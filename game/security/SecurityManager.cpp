/*
 * Treats a stage's agents as one group: it starts them, folds what they see into one alert, and
 * keeps the stage's money, casualties and rating. PlaceStageWatchers fills StageSecurityAgents,
 * then StartStage resets the counters and a routine passes those agents to TakeAgents a frame
 * later, so the two calls must come in that order. From then on UpdateAlertState reads the agents'
 * flags, and a change of alert moves the exit's barrier and can make the guards shout. Kills and
 * undetected passes are paid through PayReward, and the hero's death clears the flags that hold an
 * alert.
 */
#include "game/security/SecurityManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/PoolParticle.h"
#include "game/level/LevelManager.h"
#include "game/player/MoneyDropGenerator.h"
#include "game/player/Player.h"
#include "game/security/ArcFOV.h"
#include "game/security/Guard.h"
#include "game/security/SecurityAgent.h"
#include "game/ui/SoundManager.h"

#include <algorithm>

namespace hb {
namespace {

// Seconds the level-design tools wait before starting the agents.
constexpr float kLevelDesignStartDelay = 0.5f;

bool IsLivingGuard(const Guard* guard) { return guard != nullptr && !guard->IsDead(); }

}  // namespace

int32_t SecurityManager::StealthPassCount() const {
  return static_cast<int32_t>(std::count(guardPastUnnoticedBools.begin(), guardPastUnnoticedBools.end(), true));
}

Transform* SecurityManager::ProjectileParentTransf() const {
  return projectileParentTransf ? &projectileParentTransf->GetTransform() : nullptr;
}

Pool& SecurityManager::SecurityPool() {
  // Made on first use, so a pool exists whenever a bullet or hit effect is first asked for.
  if (!securityPool) securityPool = std::make_unique<Pool>();
  return *securityPool;
}

void SecurityManager::Awake() {
  Subscribe<HeroDied>(*this, [this](const HeroDied& death) {
    SpawnPlayerHitReg(death.hitPosition);
    OnPlayerDead();
  });
  Subscribe<UndetectionRewardDue>(*this,
                                  [this](const UndetectionRewardDue& due) { PayUndetectionReward(due.position); });
}

void SecurityManager::GatherTargets(std::vector<IKillable*>& out) const {
  for (const Ref<Guard>& guard : guards)
    if (Guard* g = guard.Get()) out.push_back(g);
}

// ---- every frame ----

void SecurityManager::Update() {
  UpdateAlertState();
  timeTilNextRound -= Time::DeltaTime();
}

void SecurityManager::UpdateAlertState() {
  const MissionPhase& phase = MissionPhase::Get();
  const bool levelDesign = phase.IsInLevelDesignMode();
  if (!levelDesign) {
    // An early return here or below leaves the alert flags as they were instead of clearing them.
    if (phase.GetMovementProtocol() != MovementProtocol::InStage) return;
    const std::vector<SectionData>& sections = LevelSections::Get().Sections();
    const int section = phase.Section();
    if (section < 0 || static_cast<size_t>(section) >= sections.size() || !sections[section].hasEnemies()) return;
  }
  const Player* hero = Player::Instance();
  if (hero != nullptr && hero->Invincible()) return;

  bool seen = false;
  bool alert = false;
  for (const Ref<SecurityAgent>& ref : securityAgents) {
    SecurityAgent* agent = ref.Get();
    if (agent == nullptr) continue;
    const Guard* guard = dynamic_cast<const Guard*>(agent);
    if (guard != nullptr && guard->IsDead()) continue;
    if (agent->IsPlayerInSight) {
      if (hero != nullptr) lastSeenPosition = hero->Transf().Position();
      detectedAtLeastOnce = true;
      seen = true;
      alert = true;
      // One sighting settles both results, and lastSeenPosition is the hero's own position
      // whichever agent saw him, so the rest need not be read.
      break;
    }
    // A guard's own alert keeps the stage alerted without a sighting, so the alert can outlast
    // isPlayerInSight.
    if (guard != nullptr) alert = alert || guard->IsInAlertState;
  }
  isPlayerInSight = seen;

  // Exit, shout and sound react to the change alone; a sighting during a running alert does not
  // repeat them.
  if (alert != isInAlertState) {
    isInAlertState = alert;
    if (!levelDesign) ToggleExit(alert);
    if (alert) ReachedLastPosition = false;
    if (seen) {
      // Only an alert that begins with a sighting is announced.
      bool shouted = false;
      for (const Ref<Guard>& guard : guards) {
        if (!IsLivingGuard(guard.Get())) continue;
        guard->Shout();
        shouted = true;
      }
      if (shouted) SoundManager::PlayDetectedSound();
    }
  }
  // A sighting in a running alert renews lastSeenPosition, so the flag has to drop here as well as
  // when an alert begins.
  if (seen) ReachedLastPosition = false;
}

void SecurityManager::ToggleExit(bool closed) {
  if (LevelManager* level = LevelManager::Instance()) level->ToggleBridgeCollider(2, closed);
}

// ---- starting a stage ----

void SecurityManager::PlaceStageWatchers(int stage) {
  // The previous stage's agents are retired before anything can return early, so a failed
  // placement leaves none of them listed.
  for (Ref<PoolObject>& agent : StageSecurityAgents)
    if (agent) agent->Inactive();
  StageSecurityAgents.clear();
  LevelManager* level = LevelManager::Instance();
  if (level == nullptr) {
    Log::Warning("SecurityManager: no LevelManager in the scene, so stage {} has no watchers to place", stage);
    return;
  }
  const StageTemplate* data = level->StageData(stage);
  // Stages count from 1 here: stage 3 reads sectionOffsets[2], and a stage beyond the number of
  // offsets is refused before the index is used.
  if (data == nullptr || static_cast<size_t>(stage) > level->sectionOffsets.size()) {
    Log::Warning("SecurityManager: no stage {} to place watchers for ({} stages)", stage, level->StageSetups.size());
    return;
  }
  StageSecurityAgents = PlaceWatchers(*level, watcherPrefabs, *data, level->sectionOffsets[stage - 1]);
}

void SecurityManager::StartStage() {
  detectedAtLeastOnce = false;
  casualties = 0;
  MoneyCollected = 0;
  isPlayerInSight = false;
  if (isInAlertState) {
    isInAlertState = false;
    ToggleExit(false);
  }
  ReachedLastPosition = false;
  StartRoutine(IInitAgents(0));
}

Routine SecurityManager::IInitAgents(float delay) {
  // PlaceStageWatchers has just placed this stage's agents; they start on the
  // next frame, once the frame that placed them is over.
  co_await NextFrame();
  if (delay > 0) co_await Seconds(delay);
  std::vector<SecurityAgent*> agents;
  for (const Ref<PoolObject>& placed : StageSecurityAgents)
    if (auto* agent = dynamic_cast<SecurityAgent*>(placed.Get())) agents.push_back(agent);
  TakeAgents(agents);
  for (SecurityAgent* agent : agents) agent->GetEntity().SetActive(true);
  for (const Ref<SecurityAgent>& agent : securityAgents)
    if (agent) agent->StartStage();
}

void SecurityManager::StartStageLevelDesignMode(const std::vector<SecurityAgent*>& agents) {
  TakeAgents(agents);
  casualties = 0;
  detectedAtLeastOnce = false;
  StartRoutine(IInitAgentsLevelDesignMode());
}

Routine SecurityManager::IInitAgentsLevelDesignMode() {
  co_await Seconds(kLevelDesignStartDelay);
  // Only guards are switched on here, unlike IInitAgents, which does so for every agent it takes.
  for (const Ref<Guard>& guard : guards)
    if (guard) guard->GetEntity().SetActive(true);
  for (const Ref<SecurityAgent>& agent : securityAgents)
    if (agent) agent->StartStage();
}

void SecurityManager::TakeAgents(const std::vector<SecurityAgent*>& agents) {
  // The agent list, the guards picked from it and the unnoticed marks, one per guard, are replaced
  // together so that they keep matching. guardsTotal holds the starting number for the rating.
  securityAgents.assign(agents.begin(), agents.end());
  guards.clear();
  for (SecurityAgent* agent : agents)
    if (auto* guard = dynamic_cast<Guard*>(agent)) guards.emplace_back(guard);
  guardsTotal = static_cast<int32_t>(guards.size());
  guardPastUnnoticedBools.assign(guards.size(), false);
}

// ---- alerts ----

void SecurityManager::AlertAllGuards() {
  // Taken afresh from the mission at each alert; the guards' cones are turned red here only under
  // permanent chasing.
  PermanentChasing = MissionPhase::Get().PermanentChasing();
  for (const Ref<Guard>& guard : guards) {
    if (!guard) continue;
    guard->GetAlertFromHQ();
    if (PermanentChasing && guard->fov) guard->fov->TurnRed();
  }
}

void SecurityManager::UpdateLastSeenPosition() {
  if (const Player* hero = Player::Instance()) lastSeenPosition = hero->Transf().Position();
}

void SecurityManager::ResetTimeTilNextRound() {
  // The draw lies within kFireRoundJitter either side of kFireRoundTime; Update then counts it
  // down and lets it run below zero.
  timeTilNextRound = kFireRoundTime + Random::Range(-kFireRoundJitter, kFireRoundJitter);
}

// ---- kills and the hero's death ----

void SecurityManager::OnGuardKilled(Guard& guard) {
  casualties += 1;
  PayReward(takedownMoney, guard.Transf()->Position());
}

void SecurityManager::PayUndetectionReward(const Vector3& position) { PayReward(undetectionMoney, position); }

void SecurityManager::PayReward(int32_t baseAmount, const Vector3& position) {
  const Player* hero = Player::Instance();
  // With Stonks a base of 10 pays 30, and the multiplied amount goes to the cash, the stage's
  // total and the drop alike.
  const int32_t amount = baseAmount * (hero != nullptr && hero->Stonks() ? 3 : 1);
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  data.SetCash(data.Cash() + amount);
  PlayerDataManager::SaveData();
  MoneyCollected += amount;
  // The payment does not depend on the drop: without a generator the cash is still credited and
  // saved.
  if (MoneyDropGenerator* drops = MoneyDropGenerator::Instance()) drops->DropMoney(position, amount);
}

void SecurityManager::OnPlayerDead() {
  // Sight flags and guards' own alerts are both cleared, as either would keep the stage alerted at
  // the next UpdateAlertState.
  for (const Ref<SecurityAgent>& agent : securityAgents)
    if (agent) agent->IsPlayerInSight = false;
  for (const Ref<Guard>& guard : guards) {
    if (!IsLivingGuard(guard.Get())) continue;
    guard->IsInAlertState = false;
    guard->HideAlertObj();
    guard->ReturnToPatrol();
  }
}

// ---- effects ----

void SecurityManager::SpawnGuardHitReg(const Vector3& position) { SpawnHitReg(guardHitReg, position); }

void SecurityManager::SpawnPlayerHitReg(const Vector3& position) { SpawnHitReg(playerHitReg, position); }

void SecurityManager::SpawnHitReg(const Prefab* prefab, const Vector3& position) {
  if (auto* effect = SecurityPool().GetObj<PoolParticle>(prefab, ProjectileParentTransf())) effect->Play(position);
}

SecurityRating SecurityManager::GetRating() const {
  // Five guards with two killed give 3 and 2, along with whether an agent saw the hero during the
  // stage.
  return {guardsTotal - casualties, casualties, detectedAtLeastOnce};
}

}  // namespace hb
