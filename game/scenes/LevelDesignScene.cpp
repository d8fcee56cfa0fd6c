/*
 * Turns a Gameplay scene into one that plays a stage under design. It builds the ordinary scene
 * first, then finds the GameManager and the canvas in it by path, so those entities must already
 * exist under the GameplayPaths names. The LevelDesignManager receives the file's current stage,
 * and an optional StageFileWatcher on the same entity receives the file itself and the error panel
 * it controls.
 */
#include "game/scenes/LevelDesignScene.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelDesignManager.h"
#include "game/flow/StageFileWatcher.h"
#include "game/level/DesignedStageFile.h"
#include "game/scenes/GameplayScene.h"
#include "game/ui/PopupKit.h"

namespace hb {

namespace {

using namespace PopupKit;

// A dark rounded panel across the top of the screen, under the pause button:
// a gold title and the error's text wrapped below it. It takes no touches, so
// the joystick works under it.
void AddErrorPanel(Entity& canvas, StageFileWatcher& watcher) {
  // Anchor and pivot are both at the top edge, so the panel hangs from 200 to 620 units below the
  // top of the canvas.
  Entity& panel = AddRect(canvas, "StageFileError", {0.5f, 1}, {0, -200}, {1020, 420}, {0.5f, 1}).GetEntity();
  AddPanel(panel, {Rgba(70, 20, 40, 235), Rgba(36, 10, 26, 235), Rgba(255, 120, 120, 220), 30, 5}).raycastTarget =
      false;
  Entity& title = AddRect(panel, "Title", {0.5f, 1}, {0, -60}, {940, 80}).GetEntity();
  AddLabel(title, "Stage file not loaded", 56, kGold, 5);
  // The top pivot keeps the first line in place while wrapped text runs downwards, from 120 to 340
  // units below the panel's top.
  Entity& message = AddRect(panel, "Message", {0.5f, 1}, {0, -120}, {940, 220}, {0.5f, 1}).GetEntity();
  Text& text = AddLabel(message, "", 34, kWhite, 3, kInk, TextAnchor::UpperLeft);
  text.wrap = true;
  Entity& note = AddRect(panel, "Note", {0.5f, 0}, {0, 45}, {940, 60}).GetEntity();
  AddLabel(note, "Still playing the last version that loaded", 32, Rgba(255, 200, 200), 3);
  watcher.errorPanel = &panel;
  watcher.errorText = &text;
  panel.SetActive(false);
}

}  // namespace

void BuildLevelDesignScene(Scene& scene, const GameContent& content, DesignedStageFile& file, bool watch,
                           const SceneModes& modes) {
  BuildGameplayScene(scene, content, modes);
  // The flag has to be set before the scene starts, because GameManager builds its level at that
  // point.
  if (Entity* game = scene.Find(GameplayPaths::kGameManager))
    if (GameManager* manager = game->GetComponent<GameManager>()) manager->isInLevelDesignMode = true;

  Entity& entity = scene.CreateEntity(LevelDesignPaths::kLevelDesignManager);
  LevelDesignManager& manager = entity.AddComponent<LevelDesignManager>();
  // The file must already hold a loaded stage here, since its name is read straight from it.
  manager.stage = file.Stage();
  manager.prefabName = file.Stage()->Name();
  if (!watch) return;
  StageFileWatcher& watcher = entity.AddComponent<StageFileWatcher>();
  // The watcher keeps a plain pointer and does not own the file.
  watcher.file = &file;
  if (Entity* canvas = scene.Find(GameplayPaths::kCanvas)) AddErrorPanel(*canvas, watcher);
}

}  // namespace hb
