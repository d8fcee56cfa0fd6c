/*
 * Takes the ad units through start-up, loading, showing and reloading. Init registers this
 * component as the network's listener and starts the SDK; OnSdkInitialized then loads both
 * full-screen units and creates the banner. A show request goes out at once if its unit is ready,
 * or else starts a load and a routine that polls for it. What happens next arrives in
 * OnAdNotification, which reports displayed ads to their callbacks, keeps the on-screen flags and
 * starts the next load.
 */
#include "game/services/AdMediationHelper.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "game/services/SDKManager.h"

#include <algorithm>

namespace hb {
namespace {

constexpr int kWaitRepetitions = 5;                // the waits look six times: 5, 4, ... 0, then give up below 0
constexpr double kRewardedCheckSeconds = 1;        // six checks over about 6 s
constexpr double kInterstitialCheckSeconds = 0.5;  // six checks over 3 s

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// What the two full-screen unit kinds log; they differ only in wording.
struct UnitLines {
  const char* loaded;
  const char* retrySeparator;  // between the failure and the retry of "Load failed: ..."
  const char* loadFailed;      // followed by the error code's name
  const char* displayFailed;   // followed by the error code's name
  const char* dismissed;
  const char* revenuePaid;  // followed by the revenue
};

constexpr UnitLines kInterstitialLines{
    "Interstitial loaded",
    "  ",
    "Interstitial failed to load with error code: ",
    "Interstitial failed to display with error code: ",
    "Interstitial dismissed",
    "Interstitial revenue paid  ",
};

constexpr UnitLines kRewardedLines{
    "Rewarded ad loaded",
    "\n",
    "Rewarded ad failed to load with error code: ",
    "Rewarded ad failed to display with error code: ",
    "Rewarded ad dismissed",
    "Rewarded ad revenue paid  ",
};

}  // namespace

// The clamp bounds the shift: 1 failure gives 2 s, 3 give 8 s, and 6 or more give 64 s. A count of
// 0 also gives 2 s.
int AdMediationHelper::RetryDelay(int failures) { return 1 << std::clamp(failures, 1, 6); }

void AdMediationHelper::Init() {
  Log::Info("Ad mediation starting");
  Log::Info("Ad mediation runs on '{}'", GetEntity().Name());
  // With no network the pointer stays null; the load and readiness methods test it, so units
  // report not ready and the waits run out.
  network = Engine::Current().GetSystem<AdNetwork>();
  if (network == nullptr) {
    Log::Warning("No ad network is installed; ads stay off");
    return;
  }
  // The listener must be in place before InitializeSdk, as the first loads and the banner hang on
  // OnSdkInitialized reaching it.
  network->SetListener(this);
  network->SetSdkKey(SDKManager::account.mediationSdkKey);
  network->InitializeSdk();
}

void AdMediationHelper::OnDestroy() {
  // The network holds a pointer to this component, which must not be notified once destroyed.
  if (network != nullptr) network->SetListener(nullptr);
}

// The listener already hears every unit, so setting up the interstitial and
// rewarded units is loading them.
void AdMediationHelper::OnSdkInitialized() {
  Log::Info("Ad mediation SDK initialised");
  LoadInterstitial();
  LoadRewardedAd();
  InitializeBannerAds();
}

void AdMediationHelper::InitializeBannerAds() {
  const std::string& unit = SDKManager::account.bannerAdUnitId;
  network->CreateBanner(unit, BannerPosition::BottomCenter);
  network->SetBannerExtraParameter(unit, "adaptive_banner", "false");
  // Must be set before the ShowBanner call below, which would otherwise only note the request
  // again.
  bannerAvail = true;
  if (bannerReq) {
    Log::Info("Banner required true. Going to eable banner");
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
  return network != nullptr && network->IsAdReady(AdFormat::Interstitial, SDKManager::account.interstitialAdUnitId);
}

// Has no null test of its own: both callers come here only after IsRewardedVideoAvailable returned
// true, which needs a network.
void AdMediationHelper::ShowRewardedAd() { network->ShowAd(AdFormat::Rewarded, SDKManager::account.rewardedAdUnitId); }

void AdMediationHelper::ShowInterstitialAd() {
  // Tested before IsShowingInterstitial is raised, so a skipped request leaves no show pending;
  // its caller is told false.
  if (rewardedOnScreen_) {
    Log::Info("Interstitial skipped: a rewarded video is on screen");
    if (InterstitialCompleted) InterstitialCompleted(false);
    return;
  }
  // Raised before the show is issued, because OnInterstitialDisplayed ignores a display while this
  // is false.
  IsShowingInterstitial = true;
  network->ShowAd(AdFormat::Interstitial, SDKManager::account.interstitialAdUnitId);
}

// The callbacks live in members, so a newer request replaces those of an earlier one, even one
// still waiting.
void AdMediationHelper::CheckRewarded(AdAction successAction, AdAction failureAction) {
  adSuccessAction = std::move(successAction);
  adFailureAction = std::move(failureAction);
  if (IsRewardedVideoAvailable()) {
    Log::Info("Showing RewardedAd ");
    ShowRewardedAd();
    return;
  }
  Log::Info("Ad not ready");
  // Gives the wait something to find. Should this load fail, OnAdNotification retries it after a
  // delay, 2 s for a first failure, which can still fall within the wait.
  LoadRewardedAd();
  StartRoutine(IDelayedRewardedVideo());
}

Routine AdMediationHelper::IDelayedRewardedVideo() {
  int repetition = kWaitRepetitions;
  while (true) {
    co_await Seconds(kRewardedCheckSeconds);
    // Counted down before the look, so the six looks see 4, 3, 2, 1, 0 and -1; the last can still
    // show the video before the wait gives up.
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

// `completed` may be empty, as it is from AdManager, so each use tests it first.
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
    // The same countdown as for rewarded videos, at half the interval: after 6 x 0.5 = 3 s without
    // an ad the caller is told false.
    if (repetition < 0) {
      if (InterstitialCompleted) InterstitialCompleted(false);
      co_return;
    }
  }
}

// Before the banner exists this only records the request in bannerReq, and InitializeBannerAds
// calls it again once the banner is created.
void AdMediationHelper::ShowBanner() {
  if (bannerAvail) {
    Log::Info("Showing Banner Ad");
    network->ShowBanner(SDKManager::account.bannerAdUnitId);
    bannerReq = false;
  } else {
    Log::Info("Banner Not available yet.");
    bannerReq = true;
  }
}

void AdMediationHelper::LoadAfter(AdFormat format, int seconds) { StartRoutine(ILoadAfter(format, seconds)); }

// Loads once; if that load fails too, its notification schedules the next with a longer delay, up
// to the cap.
Routine AdMediationHelper::ILoadAfter(AdFormat format, int seconds) {
  co_await Seconds(seconds);
  Load(format);
}

// Any format but Rewarded loads the interstitial. Banners do not get here, as OnAdNotification
// returns early for them.
void AdMediationHelper::Load(AdFormat format) {
  if (format == AdFormat::Rewarded) {
    LoadRewardedAd();
  } else {
    LoadInterstitial();
  }
}

void AdMediationHelper::OnAdNotification(const AdNotification& n) {
  if (n.format == AdFormat::Banner) return;  // the banner's notifications change nothing
  const bool rewarded = n.format == AdFormat::Rewarded;
  const UnitLines& lines = rewarded ? kRewardedLines : kInterstitialLines;
  // A reference, so that counting and resetting act on the unit's own member and one unit's
  // failures do not lengthen the other's delay.
  int32_t& retryAttempt = rewarded ? rewardedRetryAttempt : interstitialRetryAttempt;
  const std::string_view error = AdErrorCodeName(n.errorCode);
  switch (n.event) {
    case AdEvent::Loaded:
      Log::Info("{}", lines.loaded);
      retryAttempt = 0;
      break;
    case AdEvent::LoadFailed: {
      // Counted before the delay is worked out: the first failure waits RetryDelay(1) = 2 s, the
      // third in a row 8 s.
      ++retryAttempt;
      const int delay = RetryDelay(retryAttempt);
      Log::Info("Load failed: {}{}Retrying in {}s...", error, lines.retrySeparator, delay);
      Log::Info("{}{}", lines.loadFailed, error);
      LoadAfter(n.format, delay);
      break;
    }
    case AdEvent::DisplayFailed:
      Log::Info("{}{}", lines.displayFailed, error);
      // No display notification follows a refused show.
      if (rewarded)
        rewardedOnScreen_ = false;
      else
        IsShowingInterstitial = false;
      // A refused show reloads at once; only failed loads wait.
      Load(n.format);
      break;
    case AdEvent::Hidden:
      Log::Info("{}", lines.dismissed);
      // Interstitials need no reset here, since OnInterstitialDisplayed already lowers their flag.
      if (rewarded) rewardedOnScreen_ = false;
      Load(n.format);
      break;
    case AdEvent::RevenuePaid:
      Log::Info("{}{}", lines.revenuePaid, n.revenue);
      QuerySdkConfiguration();
      break;
    case AdEvent::Displayed:
      if (rewarded) {
        OnRewardedDisplayed();
      } else {
        OnInterstitialDisplayed();
      }
      break;
    case AdEvent::Clicked:
      if (rewarded) Log::Info("Rewarded ad clicked");
      break;
    case AdEvent::RewardReceived:
      if (rewarded) Log::Info("Rewarded ad received reward");
      break;
  }
}

void AdMediationHelper::OnRewardedDisplayed() {
  Log::Info("Rewarded ad displayed");
  // Set before the callback, so an interstitial asked for inside adSuccessAction is already
  // skipped.
  rewardedOnScreen_ = true;
  if (adSuccessAction) adSuccessAction();
}

void AdMediationHelper::OnInterstitialDisplayed() {
  Log::Info("InterstitialAdDisplayed Hit : {}", TrueFalse(IsShowingInterstitial));
  // Lets each issued show report once: a display with no show pending, or a repeated one, ends
  // here.
  if (!IsShowingInterstitial) return;
  // Lowered before the callback, so a new show started inside it can raise the flag again without
  // having it wiped afterwards.
  IsShowingInterstitial = false;
  if (InterstitialCompleted) InterstitialCompleted(true);
}

// Uses the network untested, as it is called only while handling one of the network's
// notifications.
void AdMediationHelper::QuerySdkConfiguration() const {
  Log::Info("Ad SDK configuration: {}", network->SdkConfiguration());
}

}  // namespace hb
