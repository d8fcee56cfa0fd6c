/*
 * Brings up analytics and remote configuration and relays each analytics event to the
 * AnalyticsManager on the same entity. Awake must run before Init, because the start-up uses the
 * two references it finds. Init runs RunStartUp inline or on a thread, and from there control goes
 * to InitializeServices or, after a failed check, straight to the default settings. On the
 * threaded path workerLog belongs to the worker until it ends; Update then joins it and writes the
 * lines out, and OnDestroy does so if Update has not.
 */
#include "game/services/CloudServicesManager.h"

#include "engine/services/ServiceLog.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfigManager.h"

namespace hb {
namespace {

// Drops the event when there is no manager or its reference is empty, so callers need no checks.
// It does not look at enableAnalytics, which only decides whether AnalyticsManager::Init runs.
template <typename Send>
void Forward(const Send& send) {
  CloudServicesManager* manager = CloudServicesManager::Instance();
  if (manager == nullptr) return;
  if (AnalyticsManager* analytics = manager->analyticsManager.Get()) send(*analytics);
}

}  // namespace

void CloudServicesManager::Awake() {
  analyticsManager = GetComponent<AnalyticsManager>();
  remoteConfigManager = GetComponent<RemoteConfigManager>();
}

void CloudServicesManager::Init() {
  // joinable() covers a worker not yet joined; workerDone covers the time after the join and the
  // inline path, which leaves no thread behind. Together they make a second call do nothing.
  if (worker.joinable() || workerDone) return;
  // This run publishes its own values: a flag left true by an earlier run in
  // the same process would let the menu go on before they are in.
  RemoteConfigManager::dataFetched.store(false, std::memory_order_release);
  // Looked up on the calling thread, so the worker only receives the pointer.
  RemoteConfigSource* source = Engine::Current().GetSystem<RemoteConfigSource>();
  if (startUp == StartUp::OnFrameLoop) {
    RunStartUp(source);
    workerDone.store(true, std::memory_order_release);
    return;
  }
  worker = std::jthread([this, source] {
    {
      // The inner block ends the redirect before workerDone is set, so the worker has finished
      // with workerLog by the time the flag can be seen.
      ServiceLog::Redirect redirect(workerLog);
      RunStartUp(source);
    }
    workerDone.store(true, std::memory_order_release);
  });
}

void CloudServicesManager::RunStartUp(RemoteConfigSource* source) {
  const DependencyStatus status =
      source != nullptr ? source->CheckAndFixDependencies() : DependencyStatus::UnavailableOther;
  // A missing source counts as UnavailableOther and takes the same failure path as a failed check.
  dependencyStatus = status;
  if (status == DependencyStatus::Available) {
    InitializeServices();
    return;
  }
  ServiceLog::Error("Could not resolve all cloud service dependencies: {}", DependencyStatusName(status));
  // Publishing the defaults also sets dataFetched, so whoever waits for that flag goes on after a
  // failed check too.
  if (RemoteConfigManager* remote = remoteConfigManager.Get()) remote->PublishDefaults();
}

void CloudServicesManager::InitializeServices() {
  ServiceLog::Info("Cloud services framework initialised");
  if (enableAnalytics)
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->Init();
  RemoteConfigManager* remote = remoteConfigManager.Get();
  if (remote == nullptr) return;
  if (enableRemoteConfig) {
    remote->Init();
  } else {
    remote->PublishDefaults();
  }
}

void CloudServicesManager::Update() {
  // The flag is tested first so that the join does not hold the frame while a fetch is running.
  // After the join the thread is no longer joinable, which keeps this to one call.
  if (worker.joinable() && workerDone.load(std::memory_order_acquire)) FinishStartUp();
}

void CloudServicesManager::OnDestroy() {
  // Waits even if the worker is still busy: it uses this object and workerLog, which must outlive
  // it.
  if (worker.joinable()) FinishStartUp();
}

void CloudServicesManager::FinishStartUp() {
  worker.join();
  ServiceLog::WriteOut(workerLog);
}

void CloudServicesManager::SendLevelStartEvent(int level, int stage, int enemyCount, int killableEnemyCount,
                                               const std::string& usedSkinName, bool isRetryUsed) {
  Forward([&](AnalyticsManager& analytics) {
    analytics.SendLevelStartEvent(level, stage, enemyCount, killableEnemyCount, usedSkinName, isRetryUsed);
  });
}

void CloudServicesManager::SendLevelEndEvent(bool won, int level, int stage, int kills, int stealthPass, int enemyCount,
                                             int killableEnemyCount, int moneyCollected,
                                             const std::string& usedSkinName, bool detected, int64_t duration,
                                             bool isRetryUsed, bool isReviveUsed) {
  Forward([&](AnalyticsManager& analytics) {
    analytics.SendLevelEndEvent(won, level, stage, kills, stealthPass, enemyCount, killableEnemyCount, moneyCollected,
                                usedSkinName, detected, duration, isRetryUsed, isReviveUsed);
  });
}

void CloudServicesManager::SendItemPurchaseEvent(int vehicleIndex, int cost) {
  Forward([&](AnalyticsManager& analytics) { analytics.SendItemPurchaseEvent(vehicleIndex, cost); });
}

void CloudServicesManager::SendReviveClickedEvent(int level, int stage, int kills, int stealthPass, int enemyCount,
                                                  int killableEnemyCount, int moneyCollected) {
  Forward([&](AnalyticsManager& analytics) {
    analytics.SendReviveClickedEvent(level, stage, kills, stealthPass, enemyCount, killableEnemyCount, moneyCollected);
  });
}

void CloudServicesManager::SendLevelWinEvent(int level) {
  Forward([&](AnalyticsManager& analytics) { analytics.SendLevelWinEvent(level); });
}

void CloudServicesManager::SendMidLevelShopReportEvent(int level, const std::vector<std::string>& consumedRw,
                                                       const std::vector<std::string>& consumedMoney,
                                                       const std::vector<std::string>& notConsumed) {
  Forward([&](AnalyticsManager& analytics) {
    analytics.SendMidLevelShopReportEvent(level, consumedRw, consumedMoney, notConsumed);
  });
}

}  // namespace hb
