#pragma once

#include "engine/core/Routine.h"
#include "game/core/PlayerData.h"
#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <optional>

namespace hb {

// Holds the player record for every scene and saves it on a real-time
// interval while the scene's manager lives.
class PlayerDataManager : public SceneSingleton<PlayerDataManager> {
 public:
  // Real seconds between automatic saves (authored per scene).
  int32_t saveInterval = 30;

  // The held record, read from the save file first when none is held. The
  // accessor is named after the record it returns, so inside this class the
  // type is spelled hb::PlayerData.
  static hb::PlayerData& PlayerData();
  // Replaces the held record (nothing is saved).
  static void SetPlayerData(hb::PlayerData data);
  // Replaces the held record with the file's; unsaved changes are dropped.
  static void LoadData();
  // Saves the held record; false when the file system refused (logged).
  static bool SaveData();

  void Start() override;
  // Endless: wait saveInterval real seconds, save, repeat. Real time, so a
  // paused game (time scale 0) keeps saving.
  Routine IAutoSave();

  // The held record; empty until first read.
  static inline std::optional<hb::PlayerData> playerData;
};

}  // namespace hb
