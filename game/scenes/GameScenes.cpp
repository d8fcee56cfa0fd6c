/*
 * Registers the functions that build the game's scenes under their names; nothing is built until
 * the scene manager calls one. The builders hold what they need by value or shared pointer, so
 * they remain usable after the registering call returns.
 */
#include "game/scenes/GameScenes.h"

#include "engine/scene/SceneManager.h"
#include "game/flow/LevelDesignManager.h"
#include "game/level/DesignedStageFile.h"
#include "game/level/StageLibrary.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/LevelDesignScene.h"
#include "game/scenes/MainMenuScene.h"

namespace hb {

void RegisterGameScenes(SceneManager& scenes, std::shared_ptr<const GameContent> content, const SceneModes& modes) {
  scenes.Register("MainMenu", [](Scene& scene) { BuildMainMenuScene(scene); });
  // The captured shared pointer keeps the content, and the prefabs the scene points to, alive as
  // long as this builder is registered.
  scenes.Register("Gameplay", [content, modes](Scene& scene) { BuildGameplayScene(scene, *content, modes); });
}

void RegisterLevelDesignScene(SceneManager& scenes, std::shared_ptr<const GameContent> content,
                              const LevelDesignOptions& options, const SceneModes& modes) {
  // Read now, so that a file that does not load is refused before any scene.
  auto file = std::make_shared<DesignedStageFile>(options.stageFile, content->stages->Models());
  // The loaded file is shared as well, so each build of the scene works on the same object.
  scenes.Register(kLevelDesignScene, [content, file, options, modes](Scene& scene) {
    BuildLevelDesignScene(scene, *content, *file, options.watch, modes);
  });
}

}  // namespace hb
