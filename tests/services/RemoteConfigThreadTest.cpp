// Built on its own so it can run under ThreadSanitizer: the remote
// configuration is fetched on the service worker while the main thread runs
// frames, sends analytics events and takes ad notifications from another thread.
#include "engine/services/AdNotificationQueue.h"
#include "engine/services/LocalEventSinks.h"
#include "engine/services/LocalServices.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/ServicesEntity.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

struct Counter final : AdNetworkListener {
  void OnSdkInitialized() override {}
  void OnAdNotification(const AdNotification&) override { ++count; }
  int count = 0;
};

class RemoteConfigThreadTest : public test::ServicesTest {
 protected:
  // Runs frames until the flag is seen, sending an event each frame, and
  // returns the published radius read right after.
  float PollWhileBusy(const LocalServices& services) {
    float radius = -1;
    const bool published = RunUntil([&] {
      CloudServicesManager::SendLevelWinEvent(1);
      if (!RemoteConfigManager::dataFetched.load(std::memory_order_acquire)) return false;
      radius = RemoteConfigManager::parameters.fovRadius;
      return true;
    });
    EXPECT_TRUE(published);
    services.analytics->Flush();
    return radius;
  }
};

TEST_F(RemoteConfigThreadTest, FetchedValuesReachTheMainThreadThatPollsTheFlag) {
  WriteFile(dataFolder / "remote_config.json", R"({"fov_radius": 11, "ad_interval": 90})");
  const LocalServices services = InstallLocalServices(engine, {});
  ASSERT_NE(BuildServicesEntity(ActiveScene()), nullptr);

  AdNotificationQueue queue;
  Counter counter;
  AdNetworkListener* listener = &counter;
  std::jthread poster([&] {
    for (int i = 0; i < 200; ++i) queue.Post({AdFormat::Rewarded, AdEvent::Loaded, AdErrorCode::None, 0});
  });
  EXPECT_FLOAT_EQ(PollWhileBusy(services), 11);
  EXPECT_EQ(AdManager::adInterval, 90);
  poster.join();
  queue.Deliver(listener);
  EXPECT_GE(counter.count, 1);
  EXPECT_FALSE(ReadJsonLines(dataFolder / "analytics.ndjson").empty());
}

TEST_F(RemoteConfigThreadTest, OfflineTheDefaultsReachTheMainThread) {
  ServiceSettings settings;
  settings.offline = true;
  const LocalServices services = InstallLocalServices(engine, settings);
  ASSERT_NE(BuildServicesEntity(ActiveScene()), nullptr);
  EXPECT_FLOAT_EQ(PollWhileBusy(services), 6);
  EXPECT_EQ(AdManager::adInterval, 40);
}

}  // namespace
}  // namespace hb
