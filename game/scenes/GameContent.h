#pragma once

#include "engine/scene/Prefab.h"
#include "game/flow/Tuning.h"
#include "game/security/SecurityPrefabs.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace hb {

class StageLibrary;

// What the scenes are assembled from, loaded once per run: the stage
// templates, bridge, mission designs and colour profiles, the tuning values,
// and the prefabs the level builder and the security place. Scene builders
// keep a shared pointer to it, so the prefabs (and their ids, which pools key
// on) outlive every scene.
struct GameContent {
  std::shared_ptr<const StageLibrary> stages;
  GameplayTuning tuning;
  std::unique_ptr<Prefab> blockagePrefab;     // the exit gate (Blockage)
  std::unique_ptr<Prefab> swordPickupPrefab;  // tag "Sword", a trigger on the pickup layer
  // By vehicle index: the boats docked at the level's ends, and the end-game
  // boat with its showcase (the seated hero and girl, water, close-up camera).
  std::vector<std::unique_ptr<Prefab>> vehiclePrefabs;
  std::vector<std::unique_ptr<Prefab>> endGameVehiclePrefabs;
  // The hero's thrown weapon (taken from the security manager's pool).
  std::unique_ptr<Prefab> throwingProjectilePrefab;
  // One badge of the interface's skill row.
  std::unique_ptr<Prefab> playerSkillUIPrefab;
  // The watchers the security places in each stage, and their bullets.
  SecurityPrefabs security;
  std::unique_ptr<Prefab> guardPrefab;
  // The security manager's hit effects, where the hero and where a guard is hit.
  std::unique_ptr<Prefab> playerHitReg;
  std::unique_ptr<Prefab> guardHitReg;
};

// Loads <assetRoot>/stages, missions.json and tuning.json. Throws JsonError
// naming the file, the field and what was expected.
std::shared_ptr<const GameContent> LoadGameContent(const std::filesystem::path& assetRoot);
// The assets folder the game runs from (beside the executable, else the checkout's).
std::filesystem::path GameAssetRoot();

// The recipes of the content's own prefabs.
void BuildBlockage(Entity& root);
void BuildSwordPickup(Entity& root);

}  // namespace hb
