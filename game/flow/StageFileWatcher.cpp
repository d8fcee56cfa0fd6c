/*
 * Polls the stage file at a fixed interval and turns the result into a scene reload or an error on
 * screen.
 */
#include "game/flow/StageFileWatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/flow/LevelDesignManager.h"
#include "game/level/DesignedStageFile.h"

namespace hb {

// A reload makes a new watcher while the file object lives on, so an error it still holds is shown
// again here.
void StageFileWatcher::Start() { ShowError(file != nullptr ? file->Error() : std::string()); }

void StageFileWatcher::Update() {
  if (file == nullptr) return;
  // Unscaled time keeps the polling going while the game's time scale is zero.
  sinceLook_ += Time::UnscaledDeltaTime();
  if (sinceLook_ < pollInterval) return;
  sinceLook_ = 0;
  switch (file->Poll()) {
    case DesignedStageFile::Change::None: return;
    case DesignedStageFile::Change::Failed:
      Log::Error("Stage file not reloaded, still playing the last good version: {}", file->Error());
      ShowError(file->Error());
      return;
    case DesignedStageFile::Change::Loaded:
      Log::Info("Stage file {} changed: reloading the stage", file->Path().string());
      ShowError({});
      if (LevelDesignManager* manager = LevelDesignManager::Instance()) manager->Retry();
      return;
  }
}

// An empty string clears the text and hides the panel.
void StageFileWatcher::ShowError(const std::string& error) {
  if (errorText) errorText->text = error;
  if (errorPanel) errorPanel->SetActive(!error.empty());
}

}  // namespace hb
