/*
 * Checks the player record that PlayerDataManager holds statically and the timed saving its
 * component does. The record is read from the save file on first access and afterwards changed in
 * memory, so the tests compare the held values with what is on disk. Only a save, called directly
 * or made by a component in the scene, carries held changes to the file.
 */
#include "game/core/PlayerDataManager.h"

#include "engine/core/Time.h"
#include "game/core/SaveSystem.h"
#include "save/SaveTestSupport.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

class PlayerDataManagerTest : public test::EngineTest {
 protected:
  test::TempDataFolder folder;
  LogCapture log;
};

TEST_F(PlayerDataManagerTest, FirstAccessReadsTheFile) {
  PlayerData stored;
  stored.level = 7;
  ASSERT_TRUE(SaveSystem::SavePlayer(stored));

  EXPECT_EQ(PlayerDataManager::PlayerData().level, 7);
  PlayerDataManager::PlayerData().level = 8;
  EXPECT_EQ(PlayerDataManager::PlayerData().level, 8) << "held, not read again";

  PlayerData replacement;
  replacement.stage = 3;
  PlayerDataManager::SetPlayerData(replacement);
  EXPECT_EQ(PlayerDataManager::PlayerData(), replacement);
  ASSERT_TRUE(PlayerDataManager::SaveData());
  EXPECT_EQ(SaveSystem::LoadPlayer(), replacement);
}

TEST_F(PlayerDataManagerTest, LoadDataDropsUnsavedChanges) {
  PlayerDataManager::PlayerData().SetCash(40);
  ASSERT_TRUE(PlayerDataManager::SaveData());
  // The 90 is never saved, so loading has to bring back the 40 on disk.
  PlayerDataManager::PlayerData().SetCash(90);
  PlayerDataManager::LoadData();
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 40);
}

TEST_F(PlayerDataManagerTest, SavesEveryIntervalOfRealTimeWhilePaused) {
  constexpr int kInterval = 5;
  constexpr long kFramesPerInterval = kInterval * 60;
  Entity& entity = ActiveScene().CreateEntity("PlayerDataManager");
  entity.AddComponent<PlayerDataManager>().saveInterval = kInterval;
  Time::SetTimeScale(0);
  PlayerDataManager::PlayerData().SetCash(11);

  // At 60 frames a second an interval is 300 frames: no file after 298, a file after 301. The
  // margins let the save land a frame either side. The second save is bracketed the same way,
  // between frames 598 and 601.
  Frames(kFramesPerInterval - 2);
  EXPECT_FALSE(std::filesystem::exists(folder.SaveFile())) << "the first save comes one interval after start";
  Frames(3);
  ASSERT_TRUE(std::filesystem::exists(folder.SaveFile()));
  EXPECT_EQ(SaveSystem::ReadPlayerFile(folder.SaveFile()).Cash(), 11);

  PlayerDataManager::PlayerData().SetCash(12);
  Frames(kFramesPerInterval - 3);
  EXPECT_EQ(SaveSystem::ReadPlayerFile(folder.SaveFile()).Cash(), 11);
  Frames(3);
  EXPECT_EQ(SaveSystem::ReadPlayerFile(folder.SaveFile()).Cash(), 12);
  EXPECT_EQ(Time::GameTime(), 0.0) << "game time stood still throughout";

  ActiveScene().DestroyImmediate(entity);
  PlayerDataManager::PlayerData().SetCash(13);
  Frames(kFramesPerInterval + 2);
  EXPECT_EQ(SaveSystem::ReadPlayerFile(folder.SaveFile()).Cash(), 12) << "the routine ends with its manager";
}

}  // namespace
}  // namespace hb
