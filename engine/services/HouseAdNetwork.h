#pragma once

#include "engine/services/AdNetwork.h"
#include "engine/services/AdNotificationQueue.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/ServiceSettings.h"

#include <map>
#include <memory>
#include <random>
#include <string>

namespace hb {

// The local ad network: house ads that load after a set latency, fill as the
// mode says (ready, never, flaky) and show a full-screen card with a
// countdown. All timing is in real (unscaled) seconds. Notifications are
// queued and delivered in BeginFrame.
//
// A unit goes Idle -> Loading -> Ready -> Showing -> Idle; a failed load goes
// back to Idle. Offline, every load fails with NoNetwork.
class HouseAdNetwork final : public AdNetwork {
 public:
  HouseAdNetwork(const HouseAdSettings& settings, bool offline, std::unique_ptr<AdPresenter> presenter);

  void SetListener(AdNetworkListener* listener) override { listener_ = listener; }
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void LoadAd(AdFormat format, const std::string& adUnitId) override;
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
  void ShowAd(AdFormat format, const std::string& adUnitId) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void ShowBanner(const std::string& adUnitId) override;
  bool IsBannerShown() const override { return bannerShown_; }
  float BannerHeight() const override { return bannerShown_ ? settings_.bannerHeight : 0; }
  std::string SdkConfiguration() const override;

  void BeginFrame() override;

  // Whether a full-screen card is up.
  bool IsShowingCard() const { return showing_ != nullptr; }

 private:
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    UnitState state = UnitState::Idle;
    double doneAt = 0;      // Loading: when the load ends; Showing: when the countdown ends
    bool rewarded = false;  // Showing: the reward notification has gone out
  };
  static std::string UnitKey(AdFormat format, const std::string& adUnitId);
  AdErrorCode DrawLoadResult();
  void Post(AdFormat format, AdEvent event, AdErrorCode errorCode = AdErrorCode::None);
  void UpdateCard(double now);

  HouseAdSettings settings_;
  bool offline_;
  std::unique_ptr<AdPresenter> presenter_;
  AdNetworkListener* listener_ = nullptr;
  AdNotificationQueue queue_;
  std::mt19937 fillRandom_;  // its own sequence, so ads never shift the game's random draws
  bool hasSdkKey_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  double initializedAt_ = 0;
  std::map<std::string, Unit> units_;
  Unit* showing_ = nullptr;
  bool bannerCreated_ = false;
  bool bannerShown_ = false;
};

}  // namespace hb
