/*
 * Drives the ad manager and its mediation helper against a fake ad network whose loads, shows and
 * banner state can be inspected. The fixture runs Init, StartSdk plays the network's initialised
 * callback, and after that each test plays the network's notifications by hand while Frames moves
 * the time on at 60 frames a second. Rewarded requests enter through AdManager, but interstitials
 * with a completion callback go straight to the helper. The last two tests use the bare services
 * fixture to see what is left when there is no manager, or a manager without a network.
 */
#include "game/services/AdManager.h"
#include "game/services/AdMediationHelper.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

// The fake network goes in from the member initialiser, before Init runs in the constructor body:
// Init without a network only reports that none is installed. Both components sit on one entity,
// and the SDK is left uninitialised so that tests can look at the state before StartSdk.
class AdMediationTest : public test::ServicesTest {
 protected:
  AdMediationTest() : network(&test::InstallFakeAdNetwork(engine)) {
    Entity& services = ActiveScene().CreateEntity("Services");
    services.AddComponent<AdManager>();
    helper = &services.AddComponent<AdMediationHelper>();
    AdManager::Init();
  }

  // Loads and the banner hang on this callback, so a test that leaves it out sees an SDK that has
  // not answered yet.
  void StartSdk() { network->listener->OnSdkInitialized(); }

  test::FakeAdNetwork* network = nullptr;
  AdMediationHelper* helper = nullptr;
};

TEST_F(AdMediationTest, StartUpSetsTheKeyAndLoadsBothUnitsOnceInitialised) {
  // The fixture has already run Init once, before this key was set. The second call is what hands
  // "key" to the network.
  SDKManager::account.mediationSdkKey = "key";
  AdManager::Init();
  EXPECT_EQ(network->sdkKey, "key");
  EXPECT_TRUE(network->loads.empty()) << "nothing loads before the SDK is initialised";
  StartSdk();
  EXPECT_EQ(network->LoadCount(AdFormat::Interstitial), 1);
  EXPECT_EQ(network->LoadCount(AdFormat::Rewarded), 1);
  EXPECT_TRUE(network->bannerCreated);
  EXPECT_EQ(network->bannerParameter, "adaptive_banner=false");
  EXPECT_FALSE(network->bannerShown) << "the banner waits for the game to ask";
}

TEST_F(AdMediationTest, FailedLoadsRetryAfterDoublingDelaysAndASuccessResetsThem) {
  StartSdk();
  // Each pass fails the load that the pass before ended with, so the waits follow one unbroken run
  // of failures. For the 2 s wait, 119 frames must bring no load and the 120th must bring exactly
  // one.
  for (const int delay : {2, 4, 8, 16}) {
    const int loadsBefore = network->LoadCount(AdFormat::Rewarded);
    network->Notify(AdFormat::Rewarded, AdEvent::LoadFailed, AdErrorCode::NoFill);
    const double failedAt = Time::GameTime();
    Frames(delay * 60 - 1);
    EXPECT_EQ(network->LoadCount(AdFormat::Rewarded), loadsBefore) << "reloaded before " << delay << " s";
    Frames(1);
    // An assertion rather than an expectation, because without this reload the later passes would
    // measure the wrong delay.
    ASSERT_EQ(network->LoadCount(AdFormat::Rewarded), loadsBefore + 1) << "no reload after " << delay << " s";
    EXPECT_NEAR(network->LastLoadTime(AdFormat::Rewarded) - failedAt, delay, 1e-6);
  }
  // After four failures the next wait would be 32 s. The success puts the counter back to 0, so
  // the failure below waits 2 s again, which is 120 frames.
  network->Notify(AdFormat::Rewarded, AdEvent::Loaded);
  EXPECT_EQ(helper->rewardedRetryAttempt, 0);
  network->Notify(AdFormat::Rewarded, AdEvent::LoadFailed, AdErrorCode::NetworkTimeout);
  const double failedAt = Time::GameTime();
  Frames(120);
  EXPECT_NEAR(network->LastLoadTime(AdFormat::Rewarded) - failedAt, 2, 1e-6);
  // The only interstitial load is the one from StartSdk: the rewarded failures neither reload that
  // unit nor lengthen its wait.
  EXPECT_EQ(network->LoadCount(AdFormat::Interstitial), 1) << "each unit keeps its own counter and reloads";
}

TEST_F(AdMediationTest, FailureLinesNameTheErrorAndTheDelayStopsAt64Seconds) {
  StartSdk();
  LogCapture log;
  // No frame runs between the failures, so only the announced delays are tested. The eight
  // failures give 2, 4, 8, 16, 32, 64, 64 and 64 s: the doubling stops at the sixth, which is why
  // the 64 s line is counted three times.
  for (int i = 0; i < 8; ++i) network->Notify(AdFormat::Interstitial, AdEvent::LoadFailed, AdErrorCode::NoFill);
  for (const int delay : {2, 4, 8, 16, 32})
    EXPECT_EQ(log.Count(fmt::format("Load failed: NoFill  Retrying in {}s...", delay)), 1) << delay;
  EXPECT_EQ(log.Count("Load failed: NoFill  Retrying in 64s..."), 3);
  EXPECT_EQ(log.Count("Interstitial failed to load with error code: NoFill"), 8);

  network->Notify(AdFormat::Rewarded, AdEvent::LoadFailed, AdErrorCode::NoNetwork);
  // The rewarded message breaks the line before "Retrying", where the interstitial one has two
  // spaces. Its delay starts from 2 s although the other unit has just reached 64 s.
  EXPECT_TRUE(log.Contains("Load failed: NoNetwork\nRetrying in 2s..."));
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: NoNetwork"));
}

TEST_F(AdMediationTest, ClosedOrUndisplayableAdsLoadAgainAtOnce) {
  StartSdk();
  struct Case {
    AdFormat format;
    AdEvent event;
    const char* line;
  };
  // Both ways an ad can end without staying on screen, for both formats. No frame runs before the
  // count is read, so the reload has to happen inside the notification and not after a retry
  // delay.
  for (const Case& c : {Case{AdFormat::Interstitial, AdEvent::Hidden, "Interstitial dismissed"},
                        Case{AdFormat::Rewarded, AdEvent::Hidden, "Rewarded ad dismissed"},
                        Case{AdFormat::Interstitial, AdEvent::DisplayFailed,
                             "Interstitial failed to display with error code: AdNotReady"},
                        Case{AdFormat::Rewarded, AdEvent::DisplayFailed,
                             "Rewarded ad failed to display with error code: AdNotReady"}}) {
    // A fresh capture for each case keeps a line logged by an earlier case from satisfying this
    // one.
    LogCapture log;
    const int loadsBefore = network->LoadCount(c.format);
    network->Notify(c.format, c.event, AdErrorCode::AdNotReady);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_EQ(network->LoadCount(c.format), loadsBefore + 1) << c.line;
  }
}

TEST_F(AdMediationTest, RewardedRequestWithoutAVideoLooksSixTimesThenCallsTheFailure) {
  StartSdk();
  LogCapture log;
  int successes = 0;
  int failures = 0;
  AdManager::ShowRewardedVideo([&] { ++successes; }, [&] { ++failures; });
  EXPECT_TRUE(log.Contains("Ad not ready"));
  // One load came from StartSdk and the second from the request itself, before any timed check.
  EXPECT_EQ(network->LoadCount(AdFormat::Rewarded), 2) << "a load is asked for at once";

  // The checks fall at 1, 2, 3, 4, 5 and 6 s. After 359 frames five have missed, and frame 360
  // brings the sixth, which calls the failure callback.
  Frames(6 * 60 - 1);
  EXPECT_EQ(log.Count("RewardedVideoNotAvailable : reptition : "), 5);
  EXPECT_EQ(failures, 0);
  Frames(1);
  EXPECT_EQ(failures, 1);
  // The logged number counts down by one a check, so six misses end at -1.
  EXPECT_TRUE(log.Contains("RewardedVideoNotAvailable : reptition : -1"));
  // Two more seconds would show a check that went on after giving up, or a failure reported twice.
  Frames(120);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_TRUE(network->shows.empty());
}

TEST_F(AdMediationTest, RewardedRequestShowsTheVideoOnceItBecomesReady) {
  StartSdk();
  LogCapture log;
  int successes = 0;
  int failures = 0;
  AdManager::ShowRewardedVideo([&] { ++successes; }, [&] { ++failures; });
  Frames(150);  // 2.5 s: two checks have missed
  network->rewardedReady = true;
  // The checks at frames 60 and 120 have missed and the next is due at frame 180. The video became
  // ready at frame 150, so these 29 frames reach 179 and the single frame below reaches the check.
  Frames(29);
  EXPECT_TRUE(network->shows.empty()) << "checks are 1 s apart";
  Frames(1);
  ASSERT_EQ(network->shows, std::vector<AdFormat>{AdFormat::Rewarded});
  EXPECT_TRUE(log.Contains("RewardedVideoAvailable"));
  EXPECT_EQ(successes, 0) << "success waits for the display notification";
  network->Notify(AdFormat::Rewarded, AdEvent::Displayed);
  EXPECT_EQ(successes, 1);
  // Ten seconds is well past the six checks, so a countdown still running after the show would
  // have failed or shown the video again by now.
  Frames(600);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(network->shows.size(), 1u);
}

TEST_F(AdMediationTest, ReadyRewardedVideoIsShownAtOnce) {
  StartSdk();
  network->rewardedReady = true;
  LogCapture log;
  // Null callbacks are allowed, and the Displayed notification below must cope with having no
  // success callback to call.
  AdManager::ShowRewardedVideo(nullptr, nullptr);
  EXPECT_TRUE(log.Contains("Showing RewardedAd "));
  EXPECT_EQ(network->shows, std::vector<AdFormat>{AdFormat::Rewarded});
  network->Notify(AdFormat::Rewarded, AdEvent::Displayed);  // no callbacks: nothing to call
  EXPECT_TRUE(log.Contains("Rewarded ad displayed"));
}

TEST_F(AdMediationTest, InterstitialWithoutAnAdLooksSixTimesOverThreeSeconds) {
  StartSdk();
  LogCapture log;
  std::vector<bool> completions;
  helper->ShowInterstitial([&](bool shown) { completions.push_back(shown); });
  EXPECT_TRUE(log.Contains("ShowInterstitial Ad not ready"));
  EXPECT_TRUE(log.Contains("DelayedInterstitialVideo Hit >>>>>>"));
  // Interstitial checks are 0.5 s apart, or 30 frames, so the sixth falls on frame 180. The
  // callback must stay silent through frame 179 and then get false exactly once.
  Frames(3 * 60 - 1);
  EXPECT_TRUE(completions.empty());
  Frames(1);
  EXPECT_EQ(completions, std::vector<bool>{false});
  EXPECT_EQ(log.Count("InterstitialVideoNotAvailable : reptition : "), 6);
  EXPECT_FALSE(helper->IsShowingInterstitial);
}

TEST_F(AdMediationTest, InterstitialShownWhenReadyCompletesOnItsOwnDisplayOnly) {
  StartSdk();
  LogCapture log;
  std::vector<bool> completions;
  helper->ShowInterstitial([&](bool shown) { completions.push_back(shown); });
  // Checks at frames 30 and 60 have missed by now. The next is frame 90: 72 and 17 make 89, so
  // only the last single frame reaches it. It is the third check, which logs 2.
  Frames(72);  // 1.2 s
  network->interstitialReady = true;
  Frames(17);
  EXPECT_TRUE(network->shows.empty()) << "checks are 0.5 s apart";
  Frames(1);
  ASSERT_EQ(network->shows, std::vector<AdFormat>{AdFormat::Interstitial});
  EXPECT_TRUE(log.Contains("InterstitialVideoAvailable : reptition : 2"));
  EXPECT_TRUE(helper->IsShowingInterstitial);

  network->Notify(AdFormat::Interstitial, AdEvent::Displayed);
  EXPECT_EQ(completions, std::vector<bool>{true});
  EXPECT_FALSE(helper->IsShowingInterstitial);
  EXPECT_TRUE(log.Contains("InterstitialAdDisplayed Hit : True"));

  // The first display already cleared IsShowingInterstitial, so this one is logged as False and
  // the completion is not called a second time.
  network->Notify(AdFormat::Interstitial, AdEvent::Displayed);  // not one this component issued
  EXPECT_TRUE(log.Contains("InterstitialAdDisplayed Hit : False"));
  EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(AdMediationTest, AdManagerShowsAReadyInterstitialWithoutACallback) {
  StartSdk();
  network->interstitialReady = true;
  LogCapture log;
  AdManager::ShowInterstitial();
  EXPECT_TRUE(log.Contains("Showing ShowInterstitial >>"));
  EXPECT_TRUE(helper->IsShowingInterstitial);
  network->Notify(AdFormat::Interstitial, AdEvent::Displayed);
  EXPECT_FALSE(helper->IsShowingInterstitial);
}

// The network refuses a full-screen ad over another; an interstitial asked for
// while a rewarded video plays is skipped (no refused show, nothing waits for
// a display that never comes), and one refused anyway is not left pending.
TEST_F(AdMediationTest, NoInterstitialIsShownOverARewardedVideo) {
  StartSdk();
  network->rewardedReady = network->interstitialReady = true;
  LogCapture log;
  AdManager::ShowRewardedVideo(nullptr, nullptr);
  network->Notify(AdFormat::Rewarded, AdEvent::Displayed);
  std::vector<bool> completions;
  helper->ShowInterstitial([&](bool shown) { completions.push_back(shown); });
  EXPECT_EQ(network->shows, std::vector<AdFormat>{AdFormat::Rewarded});
  // The refusal arrives during the call, with no frame run: a skipped interstitial does not go
  // through the six timed checks.
  EXPECT_EQ(completions, std::vector<bool>{false});
  EXPECT_FALSE(helper->IsShowingInterstitial);
  EXPECT_TRUE(log.Contains("Interstitial skipped: a rewarded video is on screen"));

  // Closing the video lifts the block, so the same request now reaches the network.
  network->Notify(AdFormat::Rewarded, AdEvent::Hidden);
  AdManager::ShowInterstitial();
  EXPECT_EQ(network->shows, (std::vector<AdFormat>{AdFormat::Rewarded, AdFormat::Interstitial}));
  network->Notify(AdFormat::Interstitial, AdEvent::DisplayFailed, AdErrorCode::FullscreenAdAlreadyShowing);
  EXPECT_FALSE(helper->IsShowingInterstitial);
}

// A request made before the banner exists is kept in bannerReq. Initialisation creates the banner,
// finds the request, shows the banner and clears the flag, so the game need not ask twice.
TEST_F(AdMediationTest, BannerAskedForBeforeTheSdkIsReadyShowsOnceCreated) {
  LogCapture log;
  helper->ShowBanner();
  EXPECT_TRUE(log.Contains("Banner Not available yet."));
  EXPECT_TRUE(helper->bannerReq);
  EXPECT_FALSE(network->bannerShown);
  StartSdk();
  EXPECT_TRUE(log.Contains("Banner required true. Going to eable banner"));
  EXPECT_TRUE(log.Contains("Showing Banner Ad"));
  EXPECT_TRUE(network->bannerShown);
  EXPECT_FALSE(helper->bannerReq);
}

TEST_F(AdMediationTest, RevenueIsLoggedWithTheSdkConfiguration) {
  StartSdk();
  LogCapture log;
  // Sent straight to the listener because the notification has to carry a revenue amount, which
  // the Notify calls in these tests do not pass.
  network->listener->OnAdNotification({AdFormat::Rewarded, AdEvent::RevenuePaid, AdErrorCode::None, 0.0125});
  network->listener->OnAdNotification({AdFormat::Interstitial, AdEvent::RevenuePaid, AdErrorCode::None, 0.5});
  EXPECT_TRUE(log.Contains("Rewarded ad revenue paid  0.0125"));
  EXPECT_TRUE(log.Contains("Interstitial revenue paid  0.5"));
  EXPECT_EQ(log.Count("Ad SDK configuration: fake"), 2);
}

using AdManagerTest = test::ServicesTest;

TEST_F(AdManagerTest, WithoutAnInstanceRequestsAreHarmless) {
  LogCapture log;
  // With no manager at all the answer is yes, while a manager without a network answers no in the
  // next test. Code that asks must not take yes as proof that an ad will follow.
  EXPECT_TRUE(AdManager::IsRewardedVideoAvailable());
  EXPECT_TRUE(AdManager::IsInterstitialReady());
  bool called = false;
  AdManager::ShowRewardedVideo([&] { called = true; }, [&] { called = true; });
  AdManager::ShowInterstitial();
  EXPECT_TRUE(log.Contains("ad manager null instance"));
  // Ten seconds outlasts the six-second countdown of a rewarded request, so neither callback can
  // still be on its way.
  Frames(600);
  EXPECT_FALSE(called);
}

TEST_F(AdManagerTest, WithAManagerButNoAdNetworkNothingIsAvailable) {
  Entity& services = ActiveScene().CreateEntity("Services");
  services.AddComponent<AdManager>();
  services.AddComponent<AdMediationHelper>();
  LogCapture log;
  AdManager::Init();
  EXPECT_TRUE(log.Contains("No ad network is installed"));
  EXPECT_FALSE(AdManager::IsRewardedVideoAvailable());
  EXPECT_FALSE(AdManager::IsInterstitialReady());
  AdManager::ShowInterstitial();
  // Four seconds covers the whole three-second run of interstitial checks, which goes on to its
  // end even without a network.
  Frames(240);
  EXPECT_TRUE(log.Contains("InterstitialVideoNotAvailable : reptition : -1"));
}

}  // namespace
}  // namespace hb
