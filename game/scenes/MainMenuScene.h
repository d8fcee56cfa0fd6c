#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SceneSingleton.h"

namespace hb {

class Scene;

namespace MainMenuPaths {
inline constexpr const char* kMenu = "Canvas/Menu";
inline constexpr const char* kLevelLabel = "Canvas/Menu/LevelLabel";
inline constexpr const char* kPlayButton = "Canvas/Menu/PlayButton";
inline constexpr const char* kLoadingPanel = "Canvas/LoadingPanel";
inline constexpr const char* kLoadingFill = "Canvas/LoadingPanel/Bar/Fill";
}  // namespace MainMenuPaths

// The main menu for now: it loads the player record and, on the very first
// launch, goes straight to "Gameplay" (where the intro plays). A returning
// player sees the next mission's number and a play button. The shop, the
// vehicles and the skin panel come with the real menu.
class MainMenuPlaceholder : public SceneSingleton<MainMenuPlaceholder> {
 public:
  // Seconds the loading bar stays up at least.
  static constexpr float kMinLoadingTime = 1;

  Ref<Entity> menuObj;  // the level label and the play button
  Ref<Text> levelText;
  Ref<Entity> loadingPanel;
  Ref<Image> loadingProgressFill;

  void Start() override;
  // Loads "Gameplay" behind the loading bar; the scene starts once the bar has
  // been up for kMinLoadingTime and the remote parameters have arrived.
  void LoadGameplay(bool firstTime);
  Routine ILoadGameplay(float minTime, bool firstTime);

 private:
  bool loading = false;
};

// Builds the "MainMenu" scene: the services entity (the entry scene starts
// the services), the player record's manager, the menu music, a camera and
// the interface.
void BuildMainMenuScene(Scene& scene);

}  // namespace hb
