#pragma once

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/services/RemoteConfigSource.h"
#include "game/core/SceneSingleton.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hb {

class AnalyticsManager;
class RemoteConfigManager;

// Starts analytics and remote configuration once the service family's
// dependency check has passed, and offers one static entry point per
// analytics event. The check, the start of both services and the fetch run on
// one worker thread; its log lines are written out by this component's Update.
class CloudServicesManager : public SceneSingleton<CloudServicesManager> {
 public:
  // Where the start-up runs. In a window it runs on a worker thread, so a slow
  // fetch never holds a frame. A headless run steps game time as fast as the
  // processor allows, so a worker would answer after a number of frames that
  // depends on the machine's load; there the start-up runs inside Init, on
  // the frame loop: its answers come at the same frame in every run, and a
  // slow fetch holds that frame instead of letting game time race on while
  // the menu waits.
  enum class StartUp { WorkerThread, OnFrameLoop };
  static inline StartUp startUp = StartUp::WorkerThread;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts the dependency check on the worker thread, or runs the whole
  // start-up at once on the frame loop (once).
  void Init();
  // Worker thread: after a successful check.
  void InitializeServices();

  // Each does nothing without a CloudServicesManager in the loaded scenes and
  // otherwise forwards its arguments unchanged to analyticsManager.
  static void SendLevelStartEvent(int level, int stage, int enemyCount, int killableEnemyCount,
                                  const std::string& usedSkinName, bool isRetryUsed);
  static void SendLevelEndEvent(bool won, int level, int stage, int kills, int stealthPass, int enemyCount,
                                int killableEnemyCount, int moneyCollected, const std::string& usedSkinName,
                                bool detected, int64_t duration, bool isRetryUsed, bool isReviveUsed);
  static void SendItemPurchaseEvent(int vehicleIndex, int cost);
  static void SendReviveClickedEvent(int level, int stage, int kills, int stealthPass, int enemyCount,
                                     int killableEnemyCount, int moneyCollected);
  static void SendLevelWinEvent(int level);
  static void SendMidLevelShopReportEvent(int level, const std::vector<std::string>& consumedRw,
                                          const std::vector<std::string>& consumedMoney,
                                          const std::vector<std::string>& notConsumed);

  Ref<AnalyticsManager> analyticsManager;
  Ref<RemoteConfigManager> remoteConfigManager;
  bool enableRemoteConfig = true;
  bool enableAnalytics = true;
  std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};

 private:
  void RunStartUp(RemoteConfigSource* source);
  void FinishStartUp();

  std::jthread worker;
  std::vector<LogLine> workerLog;       // written by the worker until workerDone
  std::atomic<bool> workerDone{false};  // the start-up has run, on whichever thread
};

}  // namespace hb
