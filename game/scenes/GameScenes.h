#pragma once

#include <memory>

namespace hb {

class SceneManager;
struct GameContent;

inline constexpr const char* kEntryScene = "MainMenu";

// Registers the builders of the game's scenes ("MainMenu", "Gameplay") over
// the content loaded from the game's assets folder. Throws JsonError naming
// the file, the field and what was expected when the content is damaged.
void RegisterGameScenes(SceneManager& scenes);
// The same over content already loaded (tests use fixture content).
void RegisterGameScenes(SceneManager& scenes, std::shared_ptr<const GameContent> content);

}  // namespace hb
