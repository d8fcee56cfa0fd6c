#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "game/core/SaveSystem.h"
#include "game/flow/GameManager.h"
#include "game/level/StageLibrary.h"
#include "game/popups/PopupVictory.h"
#include "game/security/SecurityManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

namespace hb {
namespace {

// The whole program, headless, played by the bot in a fresh data folder.
class AutoplayRunTest : public ::testing::Test {
 protected:
  AutoplayRunTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after this process too: two runs of the suite at once never share a save.
    folder = std::filesystem::path(::testing::TempDir()) / ("hushblade-autoplay-" + std::to_string(::getpid())) /
             info->name();
    std::filesystem::remove_all(folder);
    options.headless = true;
    options.autoplay = true;
    options.dataDir = folder.string();
    Log::SetConsoleEnabled(false);
  }
  ~AutoplayRunTest() override {
    Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(folder);
  }

  PlayerData SavedRecord() const { return SaveSystem::ReadPlayerFile(folder / "player.zorb"); }

  // The cash a mission pays when played through by the bot: each section
  // left pays GameManager::bridgeMoneyReward (tripled only under the MoneyX3
  // skill, which the bot never gets), the victory popup's plain reward pays
  // StandardMoneyReward (the bot does not take the video's x5), and each
  // guard killed pays SecurityManager::takedownMoney. Nothing else pays in
  // these missions: the level holds no cash pickups.
  int MissionCash(const StageLibrary& library, int mission) const {
    const int stages = static_cast<int>(library.GetStageSetupPrefabsDec(mission).size());
    return stages * GameManager::bridgeMoneyReward + PopupVictory::StandardMoneyReward +
           Kills(mission) * SecurityManager::takedownMoney;
  }

  // The kills the bot reported for a mission it won.
  int Kills(int mission) const {
    const std::regex line(fmt::format("autoplay: mission {} won in .*kills ([0-9]+),", mission));
    for (const LogLine& logged : log.Lines()) {
      std::smatch match;
      if (std::regex_search(logged.text, match, line)) return std::stoi(match[1]);
    }
    ADD_FAILURE() << "no kill count for mission " << mission;
    return 0;
  }

  std::filesystem::path folder;
  LaunchOptions options;
  LogCapture log;
};

// The first three missions in a row from a first launch: the main menu goes
// straight to the intro, every stage is left once, the girl carried out of
// each rescue stage, and each reward claimed.
TEST_F(AutoplayRunTest, WinsTheFirstThreeMissionsFromAFreshStart) {
  options.missions = 3;
  ASSERT_EQ(RunGame(options), 0);

  const std::unique_ptr<StageLibrary> library = StageLibrary::Load(StageLibrary::DefaultAssetRoot());
  int cash = 0;
  for (int mission = 1; mission <= 3; ++mission) {
    const int stages = static_cast<int>(library->GetStageSetupPrefabsDec(mission).size());
    for (int stage = 1; stage <= stages; ++stage)
      EXPECT_EQ(log.Count(fmt::format("autoplay: mission {} stage {} done in", mission, stage)), 1)
          << "mission " << mission << " stage " << stage;
    EXPECT_EQ(log.Count(fmt::format("autoplay: mission {} won in", mission)), 1) << "mission " << mission;
    cash += MissionCash(*library, mission);
  }
  EXPECT_FALSE(log.Contains("stuck"));

  const PlayerData record = SavedRecord();
  EXPECT_EQ(record.level, 4);
  EXPECT_EQ(record.stage, 1);
  EXPECT_TRUE(record.introComplete);
  EXPECT_EQ(record.Cash(), cash);  // ten sections of 100, three rewards of 200, 10 a guard
}

// --level starts a returning player at that mission, past the menu's play
// button; the rest of the record is kept and play adds to it.
TEST_F(AutoplayRunTest, StartsAtTheMissionAskedForAndKeepsTheRecord) {
  std::filesystem::create_directories(folder);
  PlayerData earlier;
  earlier.SetCash(70);
  earlier.equippedSkin = 2;
  ASSERT_NO_THROW(SaveSystem::WritePlayerFile(folder / "player.zorb", earlier));

  options.level = 2;
  options.missions = 1;
  ASSERT_EQ(RunGame(options), 0);
  EXPECT_FALSE(log.Contains("autoplay: mission 1 "));
  EXPECT_EQ(log.Count("autoplay: mission 2 won in"), 1);

  const std::unique_ptr<StageLibrary> library = StageLibrary::Load(StageLibrary::DefaultAssetRoot());
  const PlayerData record = SavedRecord();
  EXPECT_EQ(record.level, 3);
  EXPECT_TRUE(record.introComplete);
  EXPECT_EQ(record.equippedSkin, 2);
  EXPECT_EQ(record.Cash(), 70 + MissionCash(*library, 2));
}

// Mission 5's third stage has a merchant: the bot detours to him once, buys
// the weapon with the cash it came with, takes a skill for a video, closes
// the shop and goes on to win; its mission line says what it bought.
TEST_F(AutoplayRunTest, VisitsTheMerchantOnceAndBuysWhatItCan) {
  std::filesystem::create_directories(folder);
  PlayerData earlier;
  earlier.SetCash(1000);
  earlier.level = 5;
  ASSERT_NO_THROW(SaveSystem::WritePlayerFile(folder / "player.zorb", earlier));

  options.level = 5;
  options.missions = 1;
  options.ads = "ready";
  ASSERT_EQ(RunGame(options), 0);
  EXPECT_EQ(log.Count("autoplay: mission 5 won in"), 1);
  EXPECT_TRUE(log.Contains("; bought: weapon ")) << "the weapon for 300 of the 1000 cash";
  EXPECT_FALSE(log.Contains("out of reach"));

  // The shop reports each closing: one report is one visit.
  std::vector<nlohmann::json> reports;
  std::ifstream events(folder / "analytics.ndjson");
  for (std::string line; std::getline(events, line);) {
    nlohmann::json event = nlohmann::json::parse(line);
    if (event["name"] == "power_up_click") reports.push_back(std::move(event));
  }
  ASSERT_EQ(reports.size(), 1u) << "the shop opened once";
  const std::string report = reports[0].dump();
  EXPECT_NE(reports[0].dump().find("\"consumed_money\":\""), std::string::npos) << report;
  EXPECT_EQ(report.find("\"consumed_money\":\"\""), std::string::npos) << "a weapon bought: " << report;
  EXPECT_EQ(report.find("\"consumed_rw\":\"\""), std::string::npos) << "a skill taken: " << report;
}

// A bot that makes no progress gives up, says where it was, and the program
// fails. A stall limit shorter than a stage's walk stands in for a stage
// that cannot be left; off a mission the bot waits longer, so the limit runs
// out in the stage however long the first loading waits for the services.
TEST_F(AutoplayRunTest, GivesUpAndFailsWhenAStageTakesTooLong) {
  options.level = 1;
  options.stallSeconds = 3;
  EXPECT_NE(RunGame(options), 0);
  EXPECT_TRUE(log.Contains("autoplay: stuck for 3 s in mission 1 stage 1"));
  EXPECT_TRUE(log.Contains("heading for the way out"));
  EXPECT_FALSE(log.Contains("done in"));
}

// A run cut short before the missions asked for are won fails too.
TEST_F(AutoplayRunTest, FailsWhenTheRunEndsBeforeTheMissionsAreWon) {
  options.level = 1;
  options.missions = 1;
  options.seconds = 5;
  EXPECT_NE(RunGame(options), 0);
  EXPECT_TRUE(log.Contains("autoplay: the run ended with 0 of 1 missions won"));
}

}  // namespace
}  // namespace hb
