#include "game/scenes/GameScenes.h"

#include "engine/scene/SceneManager.h"

namespace hb {

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register("MainMenu", [](Scene& scene) { scene.CreateEntity("MainMenuManager"); });
  scenes.Register("Gameplay", [](Scene& scene) { scene.CreateEntity("GameManager"); });
}

}  // namespace hb
