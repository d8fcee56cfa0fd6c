#pragma once

#include "engine/core/DataFolder.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "game/core/GlobalData.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/SDKManager.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace hb::test {

// Makes an empty data folder of the running test's own the game's data
// folder, and forgets what the services kept from earlier tests. The folder is
// named after the test and this process, so two runs of the suite at once
// never share a save.
inline std::filesystem::path FreshDataFolderAndServices(const std::string& area) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       (area + "-" + std::to_string(::getpid())) /
                                       (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(folder);
  DataFolder::Override(folder);
  GlobalData::cache.clear();
  SDKManager::account = GameServiceAccount();
  RemoteConfigManager::dataFetched = false;
  RemoteConfigManager::parameters = {};
  return folder;
}

// A fresh data folder and fresh service statics per test.
class ServicesTest : public EngineTest {
 protected:
  ServicesTest() {
    dataFolder = FreshDataFolderAndServices("hushblade-services");
    AdManager::adInterval = 40;
  }
  ~ServicesTest() override { GlobalData::cache.clear(); }

  // Runs frames until `done` holds; false if it never did within `frames` frames.
  bool RunUntil(const std::function<bool()>& done, long frames = 600) {
    for (long i = 0; i < frames; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // lets a worker thread run
    }
    return done();
  }

  static std::vector<nlohmann::ordered_json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }

  void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  std::filesystem::path dataFolder;
};

// An ad network the test drives by hand: it records the requests and delivers
// notifications when told to.
class FakeAdNetwork final : public AdNetwork {
 public:
  struct Load {
    AdFormat format;
    double gameTime;
  };

  void SetListener(AdNetworkListener* l) override { listener = l; }
  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void InitializeSdk() override { ++initializeCalls; }
  void LoadAd(AdFormat format, const std::string&) override { loads.push_back({format, Time::GameTime()}); }
  bool IsAdReady(AdFormat format, const std::string&) const override {
    return format == AdFormat::Rewarded ? rewardedReady : interstitialReady;
  }
  void ShowAd(AdFormat format, const std::string&) override { shows.push_back(format); }
  void CreateBanner(const std::string&, BannerPosition) override { bannerCreated = true; }
  void SetBannerExtraParameter(const std::string&, const std::string& key, const std::string& value) override {
    bannerParameter = key + "=" + value;
  }
  void ShowBanner(const std::string&) override { bannerShown = bannerCreated; }
  bool IsBannerShown() const override { return bannerShown; }
  float BannerHeight() const override { return bannerShown ? 50.0f : 0.0f; }
  std::string SdkConfiguration() const override { return "fake"; }

  void Notify(AdFormat format, AdEvent event, AdErrorCode error = AdErrorCode::None) {
    listener->OnAdNotification({format, event, error, 0});
  }
  int LoadCount(AdFormat format) const {
    int count = 0;
    for (const Load& load : loads) count += load.format == format;
    return count;
  }
  double LastLoadTime(AdFormat format) const {
    for (auto it = loads.rbegin(); it != loads.rend(); ++it)
      if (it->format == format) return it->gameTime;
    return -1;
  }

  AdNetworkListener* listener = nullptr;
  std::string sdkKey;
  int initializeCalls = 0;
  std::vector<Load> loads;
  std::vector<AdFormat> shows;
  bool rewardedReady = false;
  bool interstitialReady = false;
  bool bannerCreated = false;
  bool bannerShown = false;
  std::string bannerParameter;
};

inline FakeAdNetwork& InstallFakeAdNetwork(Engine& engine) {
  auto fake = std::make_unique<FakeAdNetwork>();
  FakeAdNetwork& installed = *fake;
  engine.AddSystem<AdNetwork>(std::move(fake));
  return installed;
}

}  // namespace hb::test
