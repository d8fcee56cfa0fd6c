#pragma once

namespace hb {

class SceneManager;

inline constexpr const char* kEntryScene = "MainMenu";

// Registers the builders of the game's scenes ("MainMenu", "Gameplay").
void RegisterGameScenes(SceneManager& scenes);

}  // namespace hb
