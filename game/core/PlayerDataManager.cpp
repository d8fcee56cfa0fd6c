/*
 * Keeps one static player record that is loaded on first access, and writes it out again from a
 * timed routine that Start launches.
 */
#include "game/core/PlayerDataManager.h"

#include "game/core/SaveSystem.h"

#include <utility>

namespace hb {

hb::PlayerData& PlayerDataManager::PlayerData() {
  if (!playerData) LoadData();
  return *playerData;
}

void PlayerDataManager::SetPlayerData(hb::PlayerData data) { playerData = std::move(data); }

void PlayerDataManager::LoadData() { playerData = SaveSystem::LoadPlayer(); }

// With nothing held, this loads first and saves that record.
bool PlayerDataManager::SaveData() { return SaveSystem::SavePlayer(PlayerData()); }

void PlayerDataManager::Start() { StartRoutine(IAutoSave()); }

Routine PlayerDataManager::IAutoSave() {
  for (;;) {
    co_await RealSeconds(saveInterval);
    SaveData();
  }
}

}  // namespace hb
