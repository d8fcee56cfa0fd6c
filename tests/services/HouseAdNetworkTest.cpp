/*
 * Drives the house ad network through loads, shows, countdowns and banners, and checks which
 * notifications reach a listener and on which frame. A test makes a call, steps frames, then
 * asserts on what the Recorder holds, because results are looked for after further frames and not
 * from the call itself. The expected counts work out at 60 frames a second, so a latency or
 * countdown of 1 is 60 frames. Some tests hand the network to the engine through Make, others keep
 * a local one and step it themselves, and the last goes through the services entity and AdManager.
 */
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/LocalServices.h"
#include "game/services/AdMediationHelper.h"
#include "game/services/ServicesEntity.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

// Initialisation goes to its own counter, so the size of got counts ad notifications only, in the
// order they arrived.
struct Recorder final : AdNetworkListener {
  void OnSdkInitialized() override { ++initialized; }
  void OnAdNotification(const AdNotification& n) override { got.push_back(n); }
  // Leaving out the error asks for an event that carries None, not for the event with just any
  // code. A LoadFailed with NoFill is therefore missed by Has(format, LoadFailed), and a failure
  // has to be looked up with its exact code.
  bool Has(AdFormat format, AdEvent event, AdErrorCode error = AdErrorCode::None) const {
    for (const AdNotification& n : got)
      if (n.format == format && n.event == event && n.errorCode == error) return true;
    return false;
  }
  int initialized = 0;
  std::vector<AdNotification> got;
};

// Stands for the windowed card: the player closes it when the test says so.
struct ScriptedPresenter final : AdPresenter {
  void Open(const AdCard& card) override { opened.push_back(card); }
  void SetSecondsLeft(double seconds) override { secondsLeft = seconds; }
  bool CloseRequested() override { return closeTapped; }
  void Close() override { ++closes; }
  std::vector<AdCard> opened;
  // Stays at -1 until the first report, which no running countdown would give.
  double secondsLeft = -1;
  bool closeTapped = false;
  int closes = 0;
};

class HouseAdNetworkTest : public test::ServicesTest {
 protected:
  HouseAdNetwork& Make(const HouseAdSettings& settings, bool offline = false,
                       std::unique_ptr<AdPresenter> presenter = nullptr) {
    // The reference is taken before the move because the engine owns the network afterwards;
    // moving the unique_ptr leaves the object where it is, so the reference holds as long as the
    // engine keeps the system.
    auto network = std::make_unique<HouseAdNetwork>(settings, offline, std::move(presenter));
    HouseAdNetwork& ref = *network;
    engine.AddSystem<AdNetwork>(std::move(network));
    ref.SetListener(&recorder);
    return ref;
  }
  // Initialised and one frame on, with no latency anywhere.
  HouseAdNetwork& MakeStarted(HouseAdSettings settings, bool offline = false,
                              std::unique_ptr<AdPresenter> presenter = nullptr) {
    // The settings come in by value, so zeroing the latencies here leaves the caller's copy alone
    // and overrides whatever latency a test had put in.
    settings.initLatency = 0;
    settings.loadLatency = 0;
    HouseAdNetwork& network = Make(settings, offline, std::move(presenter));
    network.InitializeSdk();
    Frames(1);
    // Drops whatever arrived during start-up, so that a test sees only what its own calls cause.
    // The initialized counter is not reset.
    recorder.got.clear();
    return network;
  }

  Recorder recorder;
};

TEST_F(HouseAdNetworkTest, InitialisationAndLoadsTakeTheirLatency) {
  HouseAdSettings settings;
  settings.initLatency = 0.5;
  settings.loadLatency = 1;
  HouseAdNetwork& network = Make(settings);
  network.InitializeSdk();
  network.LoadAd(AdFormat::Rewarded, "r");
  // The load was asked for before initialisation had ended, so it fails with SdkNotInitialized by
  // the next frame; it is not held back until the SDK is up.
  Frames(1);
  EXPECT_TRUE(recorder.Has(AdFormat::Rewarded, AdEvent::LoadFailed, AdErrorCode::SdkNotInitialized));
  // 0.5 seconds is 30 frames: 1 + 28 leaves initialisation one frame short, and the next one
  // completes it. The load below is timed the same way, 59 frames without an ad and ready on the
  // 60th.
  Frames(28);
  EXPECT_EQ(recorder.initialized, 0);
  Frames(1);
  EXPECT_EQ(recorder.initialized, 1);

  network.LoadAd(AdFormat::Rewarded, "r");
  Frames(59);
  EXPECT_FALSE(network.IsAdReady(AdFormat::Rewarded, "r"));
  Frames(1);
  EXPECT_TRUE(recorder.Has(AdFormat::Rewarded, AdEvent::Loaded));
  EXPECT_TRUE(network.IsAdReady(AdFormat::Rewarded, "r"));
  EXPECT_FALSE(network.IsAdReady(AdFormat::Interstitial, "r")) << "units are told apart by format and id";
  EXPECT_FALSE(network.IsAdReady(AdFormat::Rewarded, "other"));
}

// Each network here stands alone, stepped by hand after each frame.
TEST_F(HouseAdNetworkTest, ModeAndNetworkDecideHowLoadsEnd) {
  struct Case {
    AdMode mode;
    bool offline;
    AdEvent event;
    AdErrorCode error;
  };
  // The third case keeps the mode at Ready, so that its failure can come only from being offline.
  for (const Case& c : {Case{AdMode::Ready, false, AdEvent::Loaded, AdErrorCode::None},
                        Case{AdMode::Never, false, AdEvent::LoadFailed, AdErrorCode::NoFill},
                        Case{AdMode::Ready, true, AdEvent::LoadFailed, AdErrorCode::NoNetwork}}) {
    HouseAdSettings settings;
    settings.mode = c.mode;
    settings.initLatency = 0;
    settings.loadLatency = 0;
    HouseAdNetwork network(settings, c.offline, nullptr);
    Recorder seen;
    network.SetListener(&seen);
    network.InitializeSdk();
    Frames(1);
    // The network is not a system of the engine here, so Frames moves time on and this call lets
    // the network act on it. This first step ends initialisation; without it the load would be
    // refused as too early.
    network.BeginFrame();
    network.LoadAd(AdFormat::Interstitial, "i");
    Frames(1);
    network.BeginFrame();
    // Exactly one notification is expected, so a load reported twice fails here. ASSERT also stops
    // the test before got[0] is read from an empty vector.
    ASSERT_EQ(seen.got.size(), 1u) << AdModeName(c.mode);
    EXPECT_EQ(seen.got[0].event, c.event) << AdModeName(c.mode);
    EXPECT_EQ(seen.got[0].errorCode, c.error) << AdModeName(c.mode);
    EXPECT_EQ(network.IsAdReady(AdFormat::Interstitial, "i"), c.event == AdEvent::Loaded);
  }
}

TEST_F(HouseAdNetworkTest, FlakyModeIsASeededMixOfFillsAndFailures) {
  const auto outcomes = [&](uint32_t seed) {
    HouseAdSettings settings;
    settings.mode = AdMode::Flaky;
    settings.seed = seed;
    // With no presenter and no countdown, a shown card closes by itself within one frame, which
    // keeps the loop at one show step for each fill.
    settings.rewardedCountdown = 0;
    settings.initLatency = 0;
    settings.loadLatency = 0;
    HouseAdNetwork network(settings, false, nullptr);
    Recorder seen;
    network.SetListener(&seen);
    network.InitializeSdk();
    Frames(1);
    network.BeginFrame();
    std::vector<AdErrorCode> codes;
    for (int i = 0; i < 40; ++i) {
      network.LoadAd(AdFormat::Rewarded, "r");
      Frames(1);
      network.BeginFrame();
      // The newest entry is the result of this load, since the events of an earlier show were
      // delivered before the load was asked for. A fill is recorded as None.
      codes.push_back(seen.got.back().errorCode);
      if (codes.back() == AdErrorCode::None) {  // a filled unit must be shown and closed to load again
        network.ShowAd(AdFormat::Rewarded, "r");
        Frames(1);
        network.BeginFrame();
      }
    }
    return codes;
  };
  const std::vector<AdErrorCode> first = outcomes(7);
  EXPECT_EQ(outcomes(7), first) << "the same seed gives the same sequence";
  // Two seeds could agree on a few loads by chance; over 40 loads with three possible outcomes the
  // sequences are expected to differ.
  EXPECT_NE(outcomes(8), first);
  for (const AdErrorCode code : {AdErrorCode::None, AdErrorCode::NoFill, AdErrorCode::NetworkTimeout})
    EXPECT_NE(std::count(first.begin(), first.end(), code), 0) << AdErrorCodeName(code);
}

TEST_F(HouseAdNetworkTest, RewardedCardCountsDownRewardsAndClosesWhenThePlayerCloses) {
  auto presenter = std::make_unique<ScriptedPresenter>();
  // Taken before the presenter is moved away, so the test can still read the card and tap its
  // close button while the network owns it.
  ScriptedPresenter& card = *presenter;
  HouseAdSettings settings;
  settings.rewardedCountdown = 2;
  HouseAdNetwork& network = MakeStarted(settings, false, std::move(presenter));
  network.LoadAd(AdFormat::Rewarded, "r");
  Frames(1);
  network.ShowAd(AdFormat::Rewarded, "r");
  ASSERT_EQ(card.opened.size(), 1u);
  EXPECT_EQ(card.opened[0].format, AdFormat::Rewarded);
  EXPECT_DOUBLE_EQ(card.opened[0].countdownSeconds, 2);
  EXPECT_FALSE(network.IsAdReady(AdFormat::Rewarded, "r")) << "a shown ad is used up";
  Frames(1);
  EXPECT_TRUE(recorder.Has(AdFormat::Rewarded, AdEvent::Displayed));

  // With the frame above this makes 60 of the 120 frames of the countdown, so 1 second is left.
  // Another 59 make 119, still without a reward, and the 120th brings it.
  Frames(59);
  EXPECT_NEAR(card.secondsLeft, 1, 1e-3);
  Frames(59);
  EXPECT_FALSE(recorder.Has(AdFormat::Rewarded, AdEvent::RewardReceived));
  Frames(1);
  EXPECT_TRUE(recorder.Has(AdFormat::Rewarded, AdEvent::RewardReceived));
  Frames(120);
  EXPECT_FALSE(recorder.Has(AdFormat::Rewarded, AdEvent::Hidden)) << "the card stays until it is closed";
  EXPECT_TRUE(network.IsShowingCard());

  // The flag is polled, so the close takes effect on the next frame and not at once.
  card.closeTapped = true;
  Frames(1);
  EXPECT_TRUE(recorder.Has(AdFormat::Rewarded, AdEvent::Hidden));
  EXPECT_EQ(card.closes, 1);
  EXPECT_FALSE(network.IsShowingCard());
  network.LoadAd(AdFormat::Rewarded, "r");
  Frames(1);
  EXPECT_TRUE(network.IsAdReady(AdFormat::Rewarded, "r")) << "the unit loads again after it closed";
}

TEST_F(HouseAdNetworkTest, HeadlessInterstitialClosesAfterItsCountdownWithoutAReward) {
  HouseAdSettings settings;
  settings.interstitialCountdown = 1;
  HouseAdNetwork& network = MakeStarted(settings);
  network.LoadAd(AdFormat::Interstitial, "i");
  Frames(1);
  network.ShowAd(AdFormat::Interstitial, "i");
  // No presenter was given, so nobody can tap close and the end of the countdown closes the card:
  // not yet at frame 59, hidden at frame 60.
  Frames(59);
  EXPECT_FALSE(recorder.Has(AdFormat::Interstitial, AdEvent::Hidden));
  Frames(1);
  EXPECT_TRUE(recorder.Has(AdFormat::Interstitial, AdEvent::Hidden));
  // Compares the event alone, so a reward with whatever error code would be caught, which Has
  // would not do.
  for (const AdNotification& n : recorder.got) EXPECT_NE(n.event, AdEvent::RewardReceived);
}

TEST_F(HouseAdNetworkTest, ShowingWhatCannotBeShownFailsToDisplay) {
  HouseAdNetwork& network = MakeStarted({});
  // Nothing has been loaded yet, which gives the AdNotReady failure checked at the end.
  network.ShowAd(AdFormat::Interstitial, "i");
  network.LoadAd(AdFormat::Rewarded, "r");
  network.LoadAd(AdFormat::Interstitial, "i");
  Frames(1);
  network.ShowAd(AdFormat::Rewarded, "r");
  // The rewarded card opened in this same frame is still up, so this loaded interstitial is
  // refused for a different reason than the first show.
  network.ShowAd(AdFormat::Interstitial, "i");
  Frames(1);
  EXPECT_TRUE(recorder.Has(AdFormat::Interstitial, AdEvent::DisplayFailed, AdErrorCode::AdNotReady));
  EXPECT_TRUE(recorder.Has(AdFormat::Interstitial, AdEvent::DisplayFailed, AdErrorCode::FullscreenAdAlreadyShowing));
  EXPECT_TRUE(network.IsAdReady(AdFormat::Interstitial, "i")) << "a refused show keeps the ad";
}

TEST_F(HouseAdNetworkTest, BannerIsAStripAtTheBottomOnceCreatedAndShown) {
  HouseAdSettings settings;
  settings.bannerHeight = 64;
  HouseAdNetwork& network = MakeStarted(settings);
  network.ShowBanner("b");
  EXPECT_FALSE(network.IsBannerShown()) << "no banner before it is created";
  network.CreateBanner("b", BannerPosition::BottomCenter);
  // The height stays 0 while the banner is created but not shown, and becomes the configured 64
  // only with the second ShowBanner.
  EXPECT_FLOAT_EQ(network.BannerHeight(), 0);
  network.ShowBanner("b");
  EXPECT_TRUE(network.IsBannerShown());
  EXPECT_FLOAT_EQ(network.BannerHeight(), 64);
}

// The whole chain: house ads behind the services entity, on the frame loop.
TEST_F(HouseAdNetworkTest, ServicesEntityPlaysARewardedVideoAndShowsTheEarlyBanner) {
  ServiceSettings settings;
  settings.ads.rewardedCountdown = 3;
  const LocalServices services = InstallLocalServices(engine, settings);
  LogCapture log;
  ASSERT_NE(BuildServicesEntity(ActiveScene()), nullptr);
  // Asked for before the ads are ready: nothing shows yet, but the request is remembered, and the
  // banner is up once loading is through without a second call.
  AdMediationHelper::Instance()->ShowBanner();
  EXPECT_FALSE(services.ads->IsBannerShown());
  EXPECT_FALSE(AdManager::IsRewardedVideoAvailable());

  ASSERT_TRUE(RunUntil([] { return AdManager::IsRewardedVideoAvailable(); }));
  EXPECT_TRUE(services.ads->IsBannerShown());
  EXPECT_TRUE(log.Contains("Rewarded ad loaded"));
  EXPECT_TRUE(log.Contains("Interstitial loaded"));

  int successes = 0;
  AdManager::RWLocation = "main_menu_300_cash";
  AdManager::ShowRewardedVideo([&] { ++successes; }, nullptr);
  Frames(1);
  // The success callback has run one frame after the show, while the card is still up; the reward
  // and dismissal lines are checked only after the 3 * 60 frames of the countdown.
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(services.ads->IsShowingCard());
  Frames(3 * 60);
  EXPECT_TRUE(log.Contains("Rewarded ad received reward"));
  EXPECT_TRUE(log.Contains("Rewarded ad dismissed"));
  EXPECT_FALSE(services.ads->IsShowingCard());
  EXPECT_TRUE(RunUntil([] { return AdManager::IsRewardedVideoAvailable(); })) << "it loads the next video";
}

}  // namespace
}  // namespace hb
