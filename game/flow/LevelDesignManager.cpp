/*
 * Plays one stage on its own, with no mission around it. Start builds the stage, stands the hero
 * before it, hands the scene's agents to the security and fills the weapon placements. The order
 * matters: the hero's position comes from the section data of the built stage, and StartLevel
 * finds only agents that are already in the scene. Afterwards the manager just answers two events,
 * one opening the loss popup and one loading the scene again, so a new round starts from a fresh
 * scene and not from state reset by hand.
 */
#include "game/flow/LevelDesignManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerDataManager.h"
#include "game/flow/GameManager.h"
#include "game/level/EnvironmentSetup.h"
#include "game/level/LevelManager.h"
#include "game/level/StageLibrary.h"
#include "game/player/Player.h"
#include "game/player/ThrowingWeaponPack.h"
#include "game/popups/PopupLoss.h"
#include "game/security/SecurityAgent.h"
#include "game/security/SecurityManager.h"
#include "game/ui/PopupManager.h"

namespace hb {

void LevelDesignManager::Awake() {
  Subscribe<DesignedStageEnded>(*this, [this](const DesignedStageEnded& end) { EndStage(end.won); });
  Subscribe<DesignedStageRetried>(*this, [this](const DesignedStageRetried&) { Retry(); });
}

void LevelDesignManager::Start() {
  LevelManager* level = LevelManager::Instance();
  if (!stage || level == nullptr) {
    Log::Error("LevelDesignManager: no stage to play{}", level == nullptr ? " (no LevelManager in the scene)" : "");
    return;
  }
  // Leaving here keeps SectionDatas.front() below from being read for a stage that was not built.
  if (!level->BuildDesignedStage(*stage, PlayerDataManager::PlayerData().level).built) return;
  Log::Info("Level design: playing stage '{}'", prefabName);
  // The hero waits on the bridge half its length before the way in, as at a
  // stage start in a mission.
  if (Player* hero = Player::Instance()) {
    const Vector3 start = level->SectionDatas.front().startPoint;
    // For example, a way in at z = 20 and a bridge 8 long put the hero at z = 16; y is set to 0
    // whatever the start point holds.
    hero->Transf().SetPosition({start.x, 0, start.z - level->BridgeLength() * 0.5f});
  }
  SetParams();
  if (Player* hero = Player::Instance()) hero->InitGameplay();
  StartLevel();
  PlaceWeaponPacks();
}

void LevelDesignManager::SetParams() {
  if (SecurityManager* security = SecurityManager::Instance()) security->PlaceStageWatchers(1);
}

void LevelDesignManager::StartLevel() {
  std::vector<SecurityAgent*> agents;
  for (const std::unique_ptr<Entity>& root : GetEntity().GetScene().Roots())
    root->GetComponentsInChildren(agents, true);
  // The member holds Refs for later use, while the plain pointers are passed on to the security
  // below.
  securityAgents.assign(agents.begin(), agents.end());
  if (GameManager* game = GameManager::Instance()) game->StartMovementProtocolForLevelDesign();
  if (SecurityManager* security = SecurityManager::Instance()) security->StartStageLevelDesignMode(agents);
  if (Player* hero = Player::Instance()) hero->StartLevelDesignMode();
}

void LevelDesignManager::PlaceWeaponPacks() {
  const LevelManager* level = LevelManager::Instance();
  Entity* env =
      level != nullptr && !level->environmentTransfs.empty() ? level->environmentTransfs.front().Get() : nullptr;
  const EnvironmentSetup* setup = env != nullptr ? env->GetComponent<EnvironmentSetup>() : nullptr;
  if (setup == nullptr) return;
  for (const Ref<Entity>& placement : setup->weaponPlacementTransfs) {
    // An empty placement gets no pack, so an index into weaponPacks need not match the same index
    // into weaponPlacementTransfs.
    if (!placement) continue;
    Entity& entity = GetEntity().GetScene().CreateEntity("ThrowingWeaponPack", placement.Get());
    ThrowingWeaponPack& pack = BuildThrowingWeaponPack(entity);
    // One of the models the pack has, so that every placement shows a weapon.
    pack.SetWeaponIndex(Random::Range(0, ThrowingWeaponPack::WeaponCount()));
    weaponPacks.emplace_back(&pack);
  }
}

void LevelDesignManager::EndStage(bool stageWon) {
  Log::Info("Level design: stage '{}' ended ({})", prefabName, stageWon ? "won" : "lost");
  // The same popup opens whether the stage was won or lost; stageWon changes only the log line.
  PopupManager::OpenPopup<PopupLoss>(kLossPopupDelay);
}

// StageFileWatcher calls this too, once an edited file has loaded.
void LevelDesignManager::Retry() { Engine::Current().Scenes().LoadScene(kLevelDesignScene); }

}  // namespace hb
