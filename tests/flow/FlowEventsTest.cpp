/*
 * Checks the analytics and attribution events that the mission flow sends at the start and end of
 * a stage and on a win. The tests drive GameManager directly through EnterSection, ExitSection and
 * Retry, then read back the files the local services write, one JSON object per line. Order
 * matters in both places: events are compared in the order sent, and some parameters as exact
 * text.
 */
#include "engine/scene/SceneManager.h"
#include "flow/FlowFixture.h"
#include "game/prefabs/Skin.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::FlowTest;

class FlowEventsTest : public FlowTest {
 protected:
  // Plays the current section for `seconds` of game time.
  void PlaySectionFor(double seconds) {
    // No time really passes: the start time is moved back after entering and before leaving, so
    // the exit measures `seconds`. The 1.1 seconds afterwards outlast the one-second glide to the
    // next stage.
    Game().EnterSection();
    Game().stageStartTime = Time::GameTime() - seconds;
    Game().ExitSection();
    RunSeconds(1.1);
  }
  std::vector<nlohmann::ordered_json> AttributionEvents() {
    // Flushed first so that the file holds what was tracked so far. If the file does not exist,
    // the list stays empty.
    services.attribution->Flush();
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(dataFolder / "attribution.ndjson");
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::ordered_json::parse(line));
    return events;
  }
};

TEST_F(FlowEventsTest, StageStartReportsTheStageAndWhetherItIsARetry) {
  SaveRecord(1);
  PlayerData data = SaveSystem::LoadPlayer();
  data.equippedSkin = static_cast<int32_t>(Skin::GhostRider);
  ASSERT_TRUE(SaveSystem::SavePlayer(data));
  // StartGameplay is not used here, because it would save a new record over the chosen skin.
  engine.Scenes().LoadSceneNow("Gameplay");
  Frames(1);

  Game().EnterSection();
  Game().Retry();
  Game().EnterSection();
  Game().ExitSection();
  RunSeconds(1.1);
  Game().EnterSection();

  const auto starts = Events("level_start");
  ASSERT_EQ(starts.size(), 3u);
  // flow_a: two guard sets, a machine gun and a camera.
  EXPECT_EQ(
      starts[0]["params"].dump(),
      R"({"map_number":1,"zone_number":1,"enemy_count":4,"killable_enemy_count":2,"skin":"ghostrider","type":"start"})");
  EXPECT_EQ(starts[1]["params"]["type"], "retry");
  EXPECT_EQ(starts[1]["params"]["zone_number"], 1);
  // Leaving the stage clears the retry; flow_b has one guard set.
  EXPECT_EQ(
      starts[2]["params"].dump(),
      R"({"map_number":1,"zone_number":2,"enemy_count":1,"killable_enemy_count":1,"skin":"ghostrider","type":"start"})");
}

TEST_F(FlowEventsTest, StageEndRoundsTheDurationHalvesToEven) {
  StartGameplay(1);
  LogCapture log;
  // The two values together pin the rule: rounding halves up would turn 2.5 into 3, and cutting
  // off the fraction would turn 3.5 into 3.
  PlaySectionFor(2.5);
  PlaySectionFor(3.5);
  const auto ends = Events("level_end");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0]["params"]["duration"], 2);
  EXPECT_EQ(ends[1]["params"]["duration"], 4);
  EXPECT_EQ(ends[0]["params"]["result"], "win");
  EXPECT_EQ(ends[0]["params"]["type"], "start");
  EXPECT_EQ(ends[0]["params"]["revive"], "no");
  EXPECT_TRUE(log.Contains("level end - start - no revive - 2"));
  EXPECT_TRUE(log.Contains("level end - start - no revive - 4"));
}

TEST_F(FlowEventsTest, TheSectionRewardCountsAsMoneyCollectedInTheStage) {
  StartGameplay(1);
  PlaySectionFor(4);
  Hero().SetStonks(true);
  PlaySectionFor(4);
  const auto ends = Events("level_end");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0]["params"]["money_collected"], 100);
  EXPECT_EQ(ends[1]["params"]["money_collected"], 300);
  EXPECT_EQ(ends[0]["params"]["detected"], "False");
}

TEST_F(FlowEventsTest, TheHerosFinalDeathReportsALossWithTheRetryAndTheRevive) {
  StartGameplay(1);
  Game().EnterSection();
  Game().Retry();
  Game().EnterSection();
  Game().SetIsReviveUsed(true);
  LogCapture log;
  // Sent directly, without a death. It is the only level_end expected, so neither the retry nor
  // entering again may send one.
  Game().SendLevelEndEvent(false);
  EXPECT_TRUE(log.Contains("level end - retry - revive - "));
  const auto ends = Events("level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["params"]["result"], "loss");
  EXPECT_EQ(ends[0]["params"]["type"], "retry");
  EXPECT_EQ(ends[0]["params"]["revive"], "yes");
  EXPECT_TRUE(Events("level_1_win").empty());
}

TEST_F(FlowEventsTest, WinningTheLastStageOfTheFirstFiveMissionsSendsTheWinEvents) {
  SDKManager::account.eventTokens["level1WinToken"] = "win001";
  for (const int mission : {1, 6}) {
    // The loop below stops at the last section: with three sections it plays 0 and 1, then 2 + 1 <
    // 3 fails.
    StartGameplay(mission);
    while (Game().Section() + 1 < static_cast<int>(Level().SectionDatas.size())) PlaySectionFor(5);
    LogCapture log;
    Game().EnterSection();
    Game().ExitSection();
    const std::string win = "level_" + std::to_string(mission) + "_win";
    EXPECT_EQ(log.Contains("sending level win event"), mission <= 5) << mission;
    EXPECT_EQ(Events(win).size(), mission <= 5 ? 1u : 0u) << win;
  }
  // Read after both missions, so the single entry also shows that mission 6 tracked nothing.
  const auto tracked = AttributionEvents();
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0]["name"], "win001");
  // The win comes right after its stage-end event.
  const auto events = Events();
  // Starts at 1 because each event is checked against the one before it.
  for (size_t i = 1; i < events.size(); ++i) {
    if (events[i]["name"] == "level_1_win") {
      EXPECT_EQ(events[i - 1]["name"], "level_end");
    }
  }
}

}  // namespace
}  // namespace hb
