#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace hb {

class DesignedStageFile;

// Keeps the level-design scene in step with its stage file (--watch): a few
// times a second it looks at the file's modification time and size. A good
// edit loads the scene again over the new stage; an edit that does not load
// leaves the stage being played alone and shows its error (the file, the
// field, what was expected) on screen until a good edit replaces it, across
// restarts of the stage too.
class StageFileWatcher : public Component {
 public:
  // Unscaled game seconds between two looks at the file.
  static constexpr float pollInterval = 0.25f;

  // ---- authored ----
  // The file played; owned by the program, it outlives every scene.
  DesignedStageFile* file = nullptr;
  Ref<Entity> errorPanel;  // shown while the newest edit has not loaded
  Ref<Text> errorText;

  void Start() override;
  void Update() override;

 private:
  void ShowError(const std::string& error);

  float sinceLook_ = 0;
};

}  // namespace hb
