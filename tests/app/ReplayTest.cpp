#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace hb {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The events of an analytics or attribution file without their times: names,
// parameters and order.
std::vector<std::string> EventsWithoutTimes(const std::filesystem::path& file) {
  std::vector<std::string> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
    event.erase("time");
    events.push_back(event.dump());
  }
  return events;
}

// Whole headless runs of the program, each in a data folder of its own.
class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after this process too: two runs of the suite at once never share a folder.
    root =
        std::filesystem::path(::testing::TempDir()) / ("hushblade-replay-" + std::to_string(::getpid())) / info->name();
    std::filesystem::remove_all(root);
    Log::SetConsoleEnabled(false);
  }
  ~ReplayTest() override {
    Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(root);
  }

  // Headless options for a run in the data folder `name`.
  LaunchOptions Options(const std::string& name) const {
    LaunchOptions options;
    options.headless = true;
    options.dataDir = (root / name).string();
    return options;
  }
  LaunchOptions Autoplay(const std::string& name, int missions) const {
    LaunchOptions options = Options(name);
    options.autoplay = true;
    options.missions = missions;
    return options;
  }

  // The program's closing line: "Ran N frames (S game seconds)".
  std::string FramesRan() const {
    for (const LogLine& line : log.Lines())
      if (line.text.rfind("Ran ", 0) == 0) return line.text;
    ADD_FAILURE() << "no frame count logged";
    return {};
  }

  std::filesystem::path root;
  LogCapture log;
};

// The services' start-up answers at the same frame in every headless run, so
// the menu waits as long and the run lasts as many frames, however busy the
// machine (with a worker thread, mission 1 took from 2,600 to 4,900 frames).
TEST_F(ReplayTest, TwoRunsWithTheSameArgumentsRunTheSameFrames) {
  ASSERT_EQ(RunGame(Autoplay("first", 1)), 0);
  const std::string first = FramesRan();
  log.Clear();
  ASSERT_EQ(RunGame(Autoplay("second", 1)), 0);
  EXPECT_EQ(FramesRan(), first);
}

// Missions 1 to 3 from a first launch, played by the bot and recorded, then
// replayed with no bot in a fresh data folder: the same frames, the same
// analytics and attribution events in the same order, the same save file.
TEST_F(ReplayTest, AReplayOfRecordedMissionsGivesTheSameEventsAndSave) {
  std::filesystem::create_directories(root);
  LaunchOptions recorded = Autoplay("recorded", 3);
  recorded.recordInput = (root / "missions.jsonl").string();
  ASSERT_EQ(RunGame(recorded), 0);
  ASSERT_TRUE(log.Contains("autoplay: 3 missions won"));
  const std::string frames = FramesRan();
  log.Clear();

  LaunchOptions replay = Options("replayed");
  replay.replay = recorded.recordInput;
  ASSERT_EQ(RunGame(replay), 0);
  EXPECT_EQ(FramesRan(), frames);
  EXPECT_FALSE(log.Contains("autoplay:")) << "no bot plays a replay";

  const std::filesystem::path a = recorded.dataDir;
  const std::filesystem::path b = replay.dataDir;
  const std::vector<std::string> events = EventsWithoutTimes(a / "analytics.ndjson");
  EXPECT_GE(events.size(), 20u) << "ten stages start and end";
  EXPECT_EQ(EventsWithoutTimes(b / "analytics.ndjson"), events);
  EXPECT_EQ(EventsWithoutTimes(b / "attribution.ndjson"), EventsWithoutTimes(a / "attribution.ndjson"));
  const std::string save = ReadBytes(a / "player.zorb");
  EXPECT_FALSE(save.empty());
  EXPECT_EQ(ReadBytes(b / "player.zorb"), save);
}

// A remote configuration that takes seconds to answer holds the loading
// screen, not the bot: the stall limit does not run out while the game waits
// for the services (a worker thread let 120 game seconds race past in a
// fraction of that wall time, and the bot gave up on the loading screen).
TEST_F(ReplayTest, ASlowRemoteConfigurationDoesNotStallTheBot) {
  LaunchOptions options = Autoplay("slow", 1);
  options.level = 1;
  std::filesystem::create_directories(options.dataDir);
  std::ofstream(root / "slow" / "services.json") << R"({"remoteConfig": {"fetchLatency": 3}})";
  std::ofstream(root / "remote.json") << R"({"fov_radius": 6})";
  options.remoteConfig = (root / "remote.json").string();
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_FALSE(log.Contains("stuck"));
  EXPECT_EQ(log.Count("autoplay: mission 1 won in"), 1);
}

// A damaged recording is refused before the game starts (and before --level
// touches the record), naming the file, the line, the field and what was
// expected; so is a recording made with another window or seed, which would
// play another game.
TEST_F(ReplayTest, ABadOrMismatchedRecordingIsRefused) {
  std::filesystem::create_directories(root);
  const std::filesystem::path damaged = root / "damaged.jsonl";
  std::ofstream(damaged) << R"({"recording": "hushblade input", "version": 1, "window": [540, 960], "seed": 12345}
{"frame": 3, "pointerDown": [1, 2]}
{"frame": "four", "pointerUp": [1, 2]}
)";
  LaunchOptions options = Options("damaged");
  options.replay = damaged.string();
  options.level = 3;
  EXPECT_EQ(RunGame(options), 2);
  EXPECT_TRUE(log.Contains(damaged.string() + ": line 3.frame: expected a frame number from 1"));
  EXPECT_FALSE(log.Contains("Ran "));
  EXPECT_FALSE(std::filesystem::exists(root / "damaged" / "player.zorb"));

  const std::filesystem::path other = root / "other.jsonl";
  std::ofstream(other) << R"({"recording": "hushblade input", "version": 1, "window": [720, 1280], "seed": 9}
{"frame": 3, "end": true}
)";
  options.replay = other.string();
  EXPECT_EQ(RunGame(options), 2);
  EXPECT_TRUE(log.Contains(other.string() +
                           ": recorded with --window 720x1280 --seed 9; replay it with the same (this run has "
                           "--window 540x960 --seed 12345)"));
  EXPECT_FALSE(log.Contains("Ran "));
}

}  // namespace
}  // namespace hb
