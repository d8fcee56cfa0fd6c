#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "game/core/SceneSingleton.h"

namespace hb {

class Entity;
class Scene;

// The MainMenu scene's sounds. The menu ignores the player's settings: its
// music plays with music off and its taps click with sound off.
class MainMenuSoundManager : public SceneSingleton<MainMenuSoundManager> {
 public:
  Ref<AudioSource> bgMusic;  // loops from the scene's start
  Ref<AudioSource> buttonTapSound;

  // Builds an entity "MainMenuSoundManager" (under `parent`, or a root) with
  // the manager and a child per source, clips from assets/sounds.
  static MainMenuSoundManager& Create(Scene& scene, Entity* parent = nullptr);

  // Plays the tap from its beginning; nothing when the scene has no manager.
  static void PlayButtonTapSound();

  // Starts the music.
  void Start() override;
};

}  // namespace hb
