#pragma once

#include "game/scenes/SceneModes.h"

namespace hb {

class DesignedStageFile;
class Scene;
struct GameContent;

// Entity paths of the level-design scene beyond the Gameplay scene's
// (GameplayPaths), for scripts and tests.
namespace LevelDesignPaths {
inline constexpr const char* kLevelDesignManager = "LevelDesignManager";
inline constexpr const char* kStageFileError = "Canvas/StageFileError";
inline constexpr const char* kStageFileErrorText = "Canvas/StageFileError/Message";
}  // namespace LevelDesignPaths

// Builds the level-design scene: the Gameplay scene's managers, hero and
// interface with the game flow in level-design mode, and a LevelDesignManager
// that plays the last good version of `file`'s stage. With `watch`, a
// StageFileWatcher keeps the scene in step with the file and shows an edit's
// error in a panel at the top of the screen. `file` outlives the scene.
void BuildLevelDesignScene(Scene& scene, const GameContent& content, DesignedStageFile& file, bool watch,
                           const SceneModes& modes = {});

}  // namespace hb
