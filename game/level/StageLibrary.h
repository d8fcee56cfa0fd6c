#pragma once

#include "engine/scene/Prefab.h"
#include "game/level/MissionDesigns.h"
#include "game/level/StageModels.h"
#include "game/level/StageTemplate.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// One loaded stage template with its prefabs. The level builder reads the
// template's data (platforms, enemy sets) from Data() and instantiates
// EnvironmentPrefab() for each stage it lays out.
class StageAsset {
 public:
  // `models` must outlive the asset.
  StageAsset(StageTemplate data, const StageModels& models);
  StageAsset(const StageAsset&) = delete;
  StageAsset& operator=(const StageAsset&) = delete;

  const StageTemplate& Data() const { return data_; }
  const std::string& Name() const { return data_.name; }
  const StageModels& Models() const { return models_; }
  // The stage's environment, rooted on its EnvironmentSetup.
  const Prefab& EnvironmentPrefab() const { return environment_; }
  // The whole template, rooted on its StageSetup (for viewing a template alone).
  const Prefab& SetupPrefab() const { return setup_; }
  // One per movable object of the environment, in its order (the walls, then
  // the girl): what ResetMoveableObjects puts back.
  const std::vector<std::unique_ptr<Prefab>>& MoveableObjectPrefabs() const { return moveables_; }

 private:
  StageTemplate data_;
  const StageModels& models_;
  Prefab environment_;
  Prefab setup_;
  std::vector<std::unique_ptr<Prefab>> moveables_;
};

// The bridge laid between stages; its length is the level's bridgeLength.
class BridgeAsset {
 public:
  BridgeAsset(BridgeTemplate data, const StageModels& models);
  BridgeAsset(const BridgeAsset&) = delete;
  BridgeAsset& operator=(const BridgeAsset&) = delete;

  const BridgeTemplate& Data() const { return data_; }
  float BridgeLength() const { return data_.length; }
  const Prefab& BridgePrefab() const { return prefab_; }

 private:
  BridgeTemplate data_;
  Prefab prefab_;
};

// Every stage template, the bridge, the mission designs and the colour
// profiles, loaded from an asset folder: <root>/stages/*.json and
// <root>/missions.json.
class StageLibrary {
 public:
  // Throws JsonError naming the file, the field and what was expected.
  static std::unique_ptr<StageLibrary> Load(const std::filesystem::path& assetRoot);
  // The assets folder of the source tree.
  static std::filesystem::path DefaultAssetRoot();

  const StageAsset* FindStage(std::string_view name) const;
  const BridgeAsset& Bridge() const { return *bridge_; }
  // The shared meshes and materials of the stage pieces (tree shapes for the
  // theme, materials made from colour profiles).
  const StageModels& Models() const { return models_; }
  const MissionDesigns& Designs() const { return designs_; }

  // The stage templates of mission `level`, in walking order (the last one is
  // the rescue stage).
  std::vector<const StageAsset*> GetStageSetupPrefabsDec(int level) const;
  const LevelColorProfile& GetLevelColorProfile(int level) const;

 private:
  StageLibrary() = default;

  StageModels models_;
  std::map<std::string, std::unique_ptr<StageAsset>, std::less<>> stages_;
  std::unique_ptr<BridgeAsset> bridge_;
  MissionDesigns designs_;
};

}  // namespace hb
