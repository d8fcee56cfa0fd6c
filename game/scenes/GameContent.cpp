#include "game/scenes/GameContent.h"

#include "game/level/Blockage.h"
#include "game/level/StageLibrary.h"
#include "game/ui/AssetPath.h"

namespace hb {

std::shared_ptr<const GameContent> LoadGameContent(const std::filesystem::path& assetRoot) {
  auto content = std::make_shared<GameContent>();
  std::shared_ptr<const StageLibrary> stages = StageLibrary::Load(assetRoot);
  content->tuning = LoadTuning(assetRoot / "tuning.json");
  const StageModels* models = &stages->Models();
  content->blockagePrefab = std::make_unique<Prefab>("Blockage", [models](Entity& root) { BuildBlockage(root, *models); });
  content->stages = std::move(stages);
  return content;
}

std::filesystem::path GameAssetRoot() { return AssetPath("tuning.json").parent_path(); }

}  // namespace hb
