#pragma once

// The popups as the Gameplay scene holds them: built under "Canvas" and
// registered with a PopupManager (each suite adds its own), beside the game flow, the hero, the sound
// manager and the services entity. Ads, analytics and reachability are
// test doubles; the save goes to a fresh data folder.

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PlayerDataManager.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/popups/LossPausePopups.h"
#include "game/popups/PopupLoss.h"
#include "game/popups/PopupPause.h"
#include "game/services/AdManager.h"
#include "game/services/AdMediationHelper.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"
#include "save/SaveTestSupport.h"
#include "support/TestEngine.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb::test {

// Ads whose readiness the test sets. A show is recorded together with what
// `onShow` reports at that moment, so a test can tell what happened before it.
class ScriptedAds final : public AdNetwork {
 public:
  struct Show {
    AdFormat format;
    bool retryUsedBefore;  // the game flow's retry flag when the ad went up
  };

  void SetListener(AdNetworkListener*) override {}
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {}
  void LoadAd(AdFormat, const std::string&) override {}
  bool IsAdReady(AdFormat format, const std::string&) const override {
    return format == AdFormat::Rewarded ? rewardedReady : interstitialReady;
  }
  void ShowAd(AdFormat format, const std::string&) override {
    const GameManager* game = GameManager::Instance();
    shows.push_back({format, game != nullptr && game->isRetryUsed});
  }
  void CreateBanner(const std::string&, BannerPosition) override {}
  void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void ShowBanner(const std::string&) override {}
  bool IsBannerShown() const override { return false; }
  float BannerHeight() const override { return 0; }
  std::string SdkConfiguration() const override { return "scripted"; }

  bool rewardedReady = true;
  bool interstitialReady = true;
  std::vector<Show> shows;
};

class RecordedAnalytics final : public AnalyticsSink {
 public:
  struct Event {
    std::string name;
    std::vector<EventParameter> parameters;
  };
  void SetCollectionEnabled(bool) override {}
  void LogEvent(const std::string& name) override { events.push_back({name, {}}); }
  void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  std::vector<Event> events;
};

class SwitchedReachability final : public NetworkReachability {
 public:
  bool IsReachable() const override { return online; }
  bool online = true;
};

class LossPauseTest : public EngineTest {
 protected:
  LossPauseTest()
      : audio(engine.AddSystem(AudioSystem::Create(AudioOutput::Silent))),
        ads(AddSystem<AdNetwork, ScriptedAds>()),
        analytics(AddSystem<AnalyticsSink, RecordedAnalytics>()),
        network(AddSystem<NetworkReachability, SwitchedReachability>()),
        ui(engine.AddSystem(std::make_unique<UiSystem>())) {
    Screen::SetSize(1080, 1920);
    Input::Reset();
    AdManager::RWLocation.clear();
    AdManager::FSLocation.clear();

    Scene& scene = ActiveScene();
    Entity& services = scene.CreateEntity("Services");
    services.AddComponent<AdManager>();
    services.AddComponent<AdMediationHelper>();
    services.AddComponent<AnalyticsManager>();
    services.AddComponent<CloudServicesManager>();
    AdManager::Init();

    sound = &SoundManager::Create(scene);
    hero = &scene.CreateEntity("Player").AddComponent<Player>();
    game = &scene.CreateEntity("GameManager").AddComponent<GameManager>();
    canvas = &scene.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    popups = &scene.CreateEntity("PopupManager").AddComponent<PopupManager>();
  }
  ~LossPauseTest() override {
    AdManager::RWLocation.clear();
    AdManager::FSLocation.clear();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Input::Reset();
  }

  // Runs the scene's first frame once the suite has added its popup. The game
  // flow reads the record from the file at its start and begins at stage 1;
  // the mission and stage under test are set after that.
  void StartScene() {
    PlayerData record;
    record.introComplete = true;
    PlayerDataManager::SetPlayerData(record);
    PlayerDataManager::SaveData();
    Frames(1);
    PlayerDataManager::PlayerData().level = 4;
    PlayerDataManager::PlayerData().stage = 3;
  }

  template <typename Interface, typename Double>
  Double& AddSystem() {
    auto system = std::make_unique<Double>();
    Double& added = *system;
    engine.AddSystem<Interface>(std::move(system));
    return added;
  }

  // Game seconds of frames.
  void Seconds(double seconds) { Frames(std::lround(seconds / Time::kFixedDeltaTime)); }
  // Opens a popup through the manager, as the game does, and lets its panel pop in.
  template <typename T>
  void OpenAndSettle() {
    PopupManager::OpenPopup<T>(0);
    Seconds(0.5);
  }
  bool Tap(const char* path) { return ui.TapButton(path); }
  // Whether the cue played since the source was last stopped.
  static bool Playing(const Ref<AudioSource>& source) { return source && source->IsPlaying(); }
  void StopTapSound() { sound->buttonTapSound->Stop(); }

  TempDataFolder data;
  AudioSystem& audio;
  ScriptedAds& ads;
  RecordedAnalytics& analytics;
  SwitchedReachability& network;
  UiSystem& ui;
  SoundManager* sound = nullptr;
  Player* hero = nullptr;
  GameManager* game = nullptr;
  Entity* canvas = nullptr;
  // Each suite builds and registers the popup it tests.
  PopupManager* popups = nullptr;
};

}  // namespace hb::test
