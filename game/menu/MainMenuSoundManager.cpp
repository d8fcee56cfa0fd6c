/*
 * Create puts both sources on one manager entity and keeps references to them; Start plays the
 * music, and the static tap call finds the manager through Instance(), so buttons need no
 * reference to it.
 */
#include "game/menu/MainMenuSoundManager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/ui/SoundManager.h"

namespace hb {

MainMenuSoundManager& MainMenuSoundManager::Create(Scene& scene, Entity* parent) {
  scene.BeginConstruction();
  Entity& root = scene.CreateEntity("MainMenuSoundManager", parent);
  auto& manager = root.AddComponent<MainMenuSoundManager>();
  // The last argument is the loop flag: on for the music, off for the tap.
  manager.bgMusic = &AddSoundSource(root, "bgMusic", kMenuMusic, true);
  manager.buttonTapSound = &AddSoundSource(root, "buttonTapSound", "button_tap.wav", false);
  scene.EndConstruction();
  return manager;
}

void MainMenuSoundManager::PlayButtonTapSound() {
  MainMenuSoundManager* manager = Instance();
  if (manager != nullptr && manager->buttonTapSound) manager->buttonTapSound->Play();
}

void MainMenuSoundManager::Start() {
  if (bgMusic) bgMusic->Play();
}

}  // namespace hb
