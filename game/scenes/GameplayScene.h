#pragma once

#include "game/scenes/SceneModes.h"

namespace hb {

class LevelManager;
class Scene;
struct GameContent;

// Entity paths of the Gameplay scene that scripts and tests reach
// (UiSystem::TapButton takes the buttons' paths). The loss and pause popups'
// paths are in LossPausePaths (game/popups/LossPausePopups.h).
namespace GameplayPaths {
inline constexpr const char* kGameManager = "GameManager";
inline constexpr const char* kLevelManager = "LevelManager";
inline constexpr const char* kEnvironment = "LevelManager/Environment";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kHud = "Canvas/HUD";
inline constexpr const char* kMissionLabel = "Canvas/HUD/MissionLabel";
inline constexpr const char* kPauseButton = "Canvas/HUD/PauseButton";
inline constexpr const char* kStageResult = "Canvas/StageResultUI";
inline constexpr const char* kFirstStepHints = "Canvas/FirstStepHints";
inline constexpr const char* kPopupVictory = "Canvas/PopupVictory";
inline constexpr const char* kCashUI = "Canvas/CashUI";
inline constexpr const char* kLoadingPanel = "Canvas/LoadingPanel";
inline constexpr const char* kLoadingFill = "Canvas/LoadingPanel/Bar/Fill";
}  // namespace GameplayPaths

// Builds the "Gameplay" scene from the content: the services entity, the
// managers (GameManager, LevelManager, PlayerDataManager, SoundManager), the
// hero, the money drops, light and water, and the interface. The level itself
// is built by GameManager when the scene starts.
void BuildGameplayScene(Scene& scene, const GameContent& content, const SceneModes& modes = {});

// The level builder alone, as the Gameplay scene has it: "LevelManager" with
// the environment (its navigation surface), security, patrol-point and
// vehicle parents, and the content's templates. The water is the caller's.
LevelManager& BuildLevelManager(Scene& scene, const GameContent& content);

}  // namespace hb
