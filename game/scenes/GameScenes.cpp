#include "game/scenes/GameScenes.h"

#include "engine/scene/SceneManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"

namespace hb {

void RegisterGameScenes(SceneManager& scenes) { RegisterGameScenes(scenes, LoadGameContent(GameAssetRoot())); }

void RegisterGameScenes(SceneManager& scenes, std::shared_ptr<const GameContent> content) {
  scenes.Register("MainMenu", [](Scene& scene) { BuildMainMenuScene(scene); });
  scenes.Register("Gameplay", [content](Scene& scene) { BuildGameplayScene(scene, *content); });
}

}  // namespace hb
