#pragma once

#include "game/scenes/SceneModes.h"

#include <filesystem>
#include <memory>

namespace hb {

class SceneManager;
struct GameContent;

inline constexpr const char* kEntryScene = "MainMenu";

// Registers the builders of the game's scenes ("MainMenu", "Gameplay") over
// the content (LoadGameContent, or fixture content in tests), in `modes`.
void RegisterGameScenes(SceneManager& scenes, std::shared_ptr<const GameContent> content, const SceneModes& modes = {});

// A stage template file played on its own by its author (--stage-file),
// from anywhere on disk; with `watch` the stage follows the file's edits.
struct LevelDesignOptions {
  std::filesystem::path stageFile;
  bool watch = false;
};
// Registers the level-design scene (kLevelDesignScene) over `content`,
// playing the stage of `options.stageFile`. Throws JsonError naming the file,
// the field and what was expected when the file does not load.
void RegisterLevelDesignScene(SceneManager& scenes, std::shared_ptr<const GameContent> content,
                              const LevelDesignOptions& options, const SceneModes& modes = {});

}  // namespace hb
