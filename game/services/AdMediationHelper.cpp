#include "game/services/AdMediationHelper.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "game/services/SDKManager.h"

#include <algorithm>

namespace hb {
namespace {

constexpr int kWaitRepetitions = 5;           // the waits look six times: 5, 4, ... 0, then give up below 0
constexpr double kRewardedCheckSeconds = 1;   // six checks over about 6 s
constexpr double kInterstitialCheckSeconds = 0.5;  // six checks over 3 s

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

int AdMediationHelper::RetryDelay(int failures) { return 1 << std::clamp(failures, 1, 6); }

void AdMediationHelper::Init() {
  Log::Error("Ad mediation starting");
  Log::Info("Ad mediation runs on '{}'", GetEntity().Name());
  network = Engine::Current().GetSystem<AdNetwork>();
  if (network == nullptr) {
    Log::Warning("No ad network is installed; ads stay off");
    return;
  }
  network->SetListener(this);
  network->SetSdkKey(SDKManager::account.mediationSdkKey);
  network->InitializeSdk();
}

void AdMediationHelper::OnDestroy() {
  if (network != nullptr) network->SetListener(nullptr);
}

void AdMediationHelper::OnSdkInitialized() {
  Log::Info("Ad mediation SDK initialised");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

void AdMediationHelper::InitializeInterstitialAds() { LoadInterstitial(); }

void AdMediationHelper::InitializeRewardedAds() { LoadRewardedAd(); }

void AdMediationHelper::InitializeBannerAds() {
  const std::string& unit = SDKManager::account.bannerAdUnitId;
  network->CreateBanner(unit, BannerPosition::BottomCenter);
  network->SetBannerExtraParameter(unit, "adaptive_banner", "false");
  bannerAvail = true;
  if (bannerReq) {
    Log::Error("Banner required true. Going to eable banner");
    ShowBanner();
  }
}

void AdMediationHelper::LoadRewardedAd() {
  Log::Info("Loading RewardedAd...");
  if (network != nullptr) network->LoadAd(AdFormat::Rewarded, SDKManager::account.rewardedAdUnitId);
}

void AdMediationHelper::LoadInterstitial() {
  Log::Info("Loading Interstitial...");
  if (network != nullptr) network->LoadAd(AdFormat::Interstitial, SDKManager::account.interstitialAdUnitId);
}

bool AdMediationHelper::IsRewardedVideoAvailable() const {
  return network != nullptr && network->IsAdReady(AdFormat::Rewarded, SDKManager::account.rewardedAdUnitId);
}

bool AdMediationHelper::IsInterstitialReady() const {
  return network != nullptr &&
         network->IsAdReady(AdFormat::Interstitial, SDKManager::account.interstitialAdUnitId);
}

void AdMediationHelper::ShowRewardedAd() {
  network->ShowAd(AdFormat::Rewarded, SDKManager::account.rewardedAdUnitId);
}

void AdMediationHelper::ShowInterstitialAd() {
  IsShowingInterstitial = true;
  network->ShowAd(AdFormat::Interstitial, SDKManager::account.interstitialAdUnitId);
}

void AdMediationHelper::CheckRewarded(AdAction successAction, AdAction failureAction) {
  adSuccessAction = std::move(successAction);
  adFailureAction = std::move(failureAction);
  if (IsRewardedVideoAvailable()) {
    Log::Info("Showing RewardedAd ");
    ShowRewardedAd();
    return;
  }
  Log::Info("Ad not ready");
  LoadRewardedAd();
  StartRoutine(IDelayedRewardedVideo());
}

Routine AdMediationHelper::IDelayedRewardedVideo() {
  int repetition = kWaitRepetitions;
  while (true) {
    co_await Seconds(kRewardedCheckSeconds);
    --repetition;
    if (IsRewardedVideoAvailable()) {
      Log::Info("RewardedVideoAvailable");
      ShowRewardedAd();
      co_return;
    }
    Log::Info("RewardedVideoNotAvailable : reptition : {}", repetition);
    if (repetition < 0) {
      if (adFailureAction) adFailureAction();
      co_return;
    }
  }
}

void AdMediationHelper::ShowInterstitial(InterstitialCompleteStatus completed) {
  InterstitialCompleted = std::move(completed);
  if (IsInterstitialReady()) {
    Log::Info("Showing ShowInterstitial >>");
    ShowInterstitialAd();
    return;
  }
  Log::Info("ShowInterstitial Ad not ready");
  LoadInterstitial();
  StartRoutine(IDelayedInterstitialVideo());
}

Routine AdMediationHelper::IDelayedInterstitialVideo() {
  Log::Info("DelayedInterstitialVideo Hit >>>>>>");
  int repetition = kWaitRepetitions;
  while (true) {
    co_await Seconds(kInterstitialCheckSeconds);
    --repetition;
    if (IsInterstitialReady()) {
      Log::Info("InterstitialVideoAvailable : reptition : {}", repetition);
      ShowInterstitialAd();
      co_return;
    }
    Log::Info("InterstitialVideoNotAvailable : reptition : {}", repetition);
    if (repetition < 0) {
      if (InterstitialCompleted) InterstitialCompleted(false);
      co_return;
    }
  }
}

void AdMediationHelper::ShowBanner() {
  if (bannerAvail) {
    Log::Info("Showing Banner Ad");
    network->ShowBanner(SDKManager::account.bannerAdUnitId);
    bannerReq = false;
  } else {
    Log::Error("Banner Not available yet.");
    bannerReq = true;
  }
}

void AdMediationHelper::LoadAfter(AdFormat format, int seconds) { StartRoutine(ILoadAfter(format, seconds)); }

Routine AdMediationHelper::ILoadAfter(AdFormat format, int seconds) {
  co_await Seconds(seconds);
  if (format == AdFormat::Rewarded) {
    LoadRewardedAd();
  } else {
    LoadInterstitial();
  }
}

void AdMediationHelper::OnAdNotification(const AdNotification& notification) {
  switch (notification.format) {
    case AdFormat::Interstitial: OnInterstitialNotification(notification); break;
    case AdFormat::Rewarded: OnRewardedNotification(notification); break;
    case AdFormat::Banner: break;  // the banner's notifications change nothing
  }
}

void AdMediationHelper::OnInterstitialNotification(const AdNotification& n) {
  const std::string_view error = AdErrorCodeName(n.errorCode);
  switch (n.event) {
    case AdEvent::Loaded:
      Log::Info("Interstitial loaded");
      interstitialRetryAttempt = 0;
      break;
    case AdEvent::LoadFailed: {
      ++interstitialRetryAttempt;
      const int delay = RetryDelay(interstitialRetryAttempt);
      Log::Info("Load failed: {}  Retrying in {}s...", error, delay);
      Log::Info("Interstitial failed to load with error code: {}", error);
      LoadAfter(AdFormat::Interstitial, delay);
      break;
    }
    case AdEvent::DisplayFailed:
      Log::Info("Interstitial failed to display with error code: {}", error);
      LoadInterstitial();
      break;
    case AdEvent::Displayed:
      Log::Error("InterstitialAdDisplayed Hit : {}", TrueFalse(IsShowingInterstitial));
      if (IsShowingInterstitial) {
        IsShowingInterstitial = false;
        if (InterstitialCompleted) InterstitialCompleted(true);
      }
      break;
    case AdEvent::Hidden:
      Log::Info("Interstitial dismissed");
      LoadInterstitial();
      break;
    case AdEvent::RevenuePaid:
      Log::Info("Interstitial revenue paid  {}", n.revenue);
      QuerySdkConfiguration();
      break;
    case AdEvent::Clicked:
    case AdEvent::RewardReceived: break;
  }
}

void AdMediationHelper::OnRewardedNotification(const AdNotification& n) {
  const std::string_view error = AdErrorCodeName(n.errorCode);
  switch (n.event) {
    case AdEvent::Loaded:
      Log::Info("Rewarded ad loaded");
      rewardedRetryAttempt = 0;
      break;
    case AdEvent::LoadFailed: {
      ++rewardedRetryAttempt;
      const int delay = RetryDelay(rewardedRetryAttempt);
      Log::Info("Load failed: {}\nRetrying in {}s...", error, delay);
      Log::Info("Rewarded ad failed to load with error code: {}", error);
      LoadAfter(AdFormat::Rewarded, delay);
      break;
    }
    case AdEvent::DisplayFailed:
      Log::Info("Rewarded ad failed to display with error code: {}", error);
      LoadRewardedAd();
      break;
    case AdEvent::Displayed:
      Log::Info("Rewarded ad displayed");
      if (adSuccessAction) adSuccessAction();
      break;
    case AdEvent::Clicked: Log::Info("Rewarded ad clicked"); break;
    case AdEvent::Hidden:
      Log::Info("Rewarded ad dismissed");
      LoadRewardedAd();
      break;
    case AdEvent::RewardReceived: Log::Info("Rewarded ad received reward"); break;
    case AdEvent::RevenuePaid:
      Log::Info("Rewarded ad revenue paid  {}", n.revenue);
      QuerySdkConfiguration();
      break;
  }
}

void AdMediationHelper::QuerySdkConfiguration() const {
  Log::Info("Ad SDK configuration: {}", network->SdkConfiguration());
}

}  // namespace hb
