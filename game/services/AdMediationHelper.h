#pragma once

#include "engine/core/Routine.h"
#include "engine/services/AdNetwork.h"
#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <functional>

namespace hb {

// Talks to the ad network for AdManager: start-up, loading with retries,
// showing, the short waits when an ad is not ready yet, and the banner.
// Notifications arrive on the frame loop; the waits and the delayed reloads
// are timed routines of this component.
class AdMediationHelper : public SceneSingleton<AdMediationHelper>, public AdNetworkListener {
 public:
  using AdAction = std::function<void()>;
  using InterstitialCompleteStatus = std::function<void(bool shown)>;

  void Init();
  // Shows a rewarded video now, or once it is ready within about 6 s.
  void CheckRewarded(AdAction successAction, AdAction failureAction);
  // Shows an interstitial now, or once it is ready within 3 s.
  void ShowInterstitial(InterstitialCompleteStatus completed);
  bool IsRewardedVideoAvailable() const;
  bool IsInterstitialReady() const;
  // Shows the banner, or as soon as it has been created.
  void ShowBanner();
  void LoadRewardedAd();
  void LoadInterstitial();

  // Seconds before the next load after `failures` failed loads in a row: 2, 4, 8, ... 64.
  static int RetryDelay(int failures);

  void OnDestroy() override;
  void OnSdkInitialized() override;
  void OnAdNotification(const AdNotification& notification) override;

  int32_t interstitialRetryAttempt = 0;  // consecutive failed loads
  int32_t rewardedRetryAttempt = 0;
  AdAction adSuccessAction;  // of the current rewarded request
  AdAction adFailureAction;
  InterstitialCompleteStatus InterstitialCompleted;
  bool IsShowingInterstitial = false;  // a show was issued and its display notification has not come
  bool bannerReq = false;              // the banner was asked for before it existed
  bool bannerAvail = false;            // the banner has been created

 private:
  void InitializeBannerAds();
  void OnRewardedDisplayed();
  void OnInterstitialDisplayed();
  void Load(AdFormat format);
  void QuerySdkConfiguration() const;
  void ShowRewardedAd();
  void ShowInterstitialAd();
  // Loads the unit once after `seconds`.
  void LoadAfter(AdFormat format, int seconds);
  Routine ILoadAfter(AdFormat format, int seconds);
  Routine IDelayedRewardedVideo();
  Routine IDelayedInterstitialVideo();

  AdNetwork* network = nullptr;
  // A rewarded video is on screen (displayed, not yet closed). An interstitial
  // asked for meanwhile is skipped: the network would refuse to show it over
  // the video, and the player has just watched one.
  bool rewardedOnScreen_ = false;
};

}  // namespace hb
