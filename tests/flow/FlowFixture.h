#pragma once

// Scenario tests of the mission flow: the real "Gameplay" scene built from the
// small fixture content in tests/flow/fixtures/content (three short stages, a
// 6-unit bridge, six mission designs), with the local services writing
// analytics into a fresh data folder per test.

#include "engine/core/DeveloperMode.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalEventSinks.h"
#include "engine/services/LocalServices.h"
#include "game/core/GlobalData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/SaveSystem.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/player/Player.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/ServicesEntity.h"
#include "services/ServicesTestSupport.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hb::test {

// Keys held from frame to frame, fed at the start of each frame as a keyboard
// backend would (so key-down edges reach the frame's components).
class HeldKeys : public EngineSystem {
 public:
  void BeginFrame() override {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
      Input::FeedKey(static_cast<Key>(k), held.count(static_cast<Key>(k)) > 0);
    if (loseFocus) Input::FeedFocusLost();
    loseFocus = false;
  }
  std::set<Key> held;
  bool loseFocus = false;  // the window loses the focus in the next frame
};

inline std::filesystem::path FlowFixtures() { return std::filesystem::path(HUSHBLADE_FIXTURES_DIR); }

// The fixture content, loaded once for the whole run (its prefabs keep their ids).
inline std::shared_ptr<const GameContent> FixtureContent() {
  static const std::shared_ptr<const GameContent> content = LoadGameContent(FlowFixtures() / "content");
  return content;
}

class FlowTest : public EngineTest {
 protected:
  FlowTest() {
    dataFolder = FreshDataFolderAndServices("hushblade-flow");
    GameManager::hasEndgameFS = false;
    DeveloperMode::keysEnabled = false;
    GameManager::captureIndex = 0;
    AdManager::FSLocation.clear();
    PlayerDataManager::playerData.reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Input::Reset();
    keys = &engine.AddSystem(std::make_unique<HeldKeys>());
    services = InstallLocalServices(engine, {});
    RegisterGameScenes(engine.Scenes(), FixtureContent());
  }
  ~FlowTest() override {
    GlobalData::cache.clear();
    Input::Reset();
  }

  // Starts the services once, before the first scene of the test, and waits
  // for the remote parameters: the service worker publishes them at a moment
  // of its own, so the tests begin after it. `remoteConfig` is the fetched file.
  void StartServices() {
    if (servicesStarted) return;
    servicesStarted = true;
    std::filesystem::create_directories(dataFolder);
    std::ofstream(dataFolder / "remote_config.json") << remoteConfig;
    BuildServicesEntity(ActiveScene());
    for (int frame = 0; frame < 600 && !RemoteConfigManager::dataFetched.load(); ++frame) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(RemoteConfigManager::dataFetched.load());
  }

  // A record that has played the intro, at mission `level`.
  void SaveRecord(int level, bool introComplete = true) {
    PlayerData data;
    data.level = level;
    data.introComplete = introComplete;
    ASSERT_TRUE(SaveSystem::SavePlayer(data));
  }
  // Saves the record and starts "Gameplay"; the first frame runs the start-up.
  void StartGameplay(int level, bool introComplete = true) {
    StartServices();
    SaveRecord(level, introComplete);
    engine.Scenes().LoadSceneNow("Gameplay");
    Frames(1);
  }
  void RunSeconds(double seconds) { Frames(std::lround(seconds * 60)); }
  void Hold(Key key) { keys->held.insert(key); }
  void Release(Key key) { keys->held.erase(key); }
  // Presses `key` for one frame and lets it go in the next.
  void Tap(Key key) {
    Hold(key);
    Frames(1);
    Release(key);
    Frames(1);
  }

  GameManager& Game() { return *GameManager::Instance(); }
  LevelManager& Level() { return *LevelManager::Instance(); }
  Player& Hero() { return *Player::Instance(); }
  PlayerData& Record() { return PlayerDataManager::PlayerData(); }
  float Bridge() { return Level().BridgeLength(); }

  // The events sent so far, oldest first.
  std::vector<nlohmann::ordered_json> Events(const std::string& name = {}) {
    services.analytics->Flush();
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(dataFolder / "analytics.ndjson");
    for (std::string line; std::getline(in, line);) {
      nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
      if (name.empty() || event["name"] == name) events.push_back(std::move(event));
    }
    return events;
  }

  std::filesystem::path dataFolder;
  std::string remoteConfig = R"({"has_endgame_fs": 0})";
  bool servicesStarted = false;
  HeldKeys* keys = nullptr;
  LocalServices services;
};

}  // namespace hb::test
