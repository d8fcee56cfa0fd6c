#pragma once

#include "engine/scene/Component.h"
#include "engine/services/AnalyticsSink.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hb {

// Builds every analytics event of the game and hands it to the analytics
// service. Reached through CloudServicesManager's static entry points; events
// are built and sent on the main thread, and a failing send never reaches play.
class AnalyticsManager : public Component {
 public:
  // A value of the dictionary form: integers become 64-bit integer parameters,
  // floats and doubles double parameters, anything else its text form (a
  // boolean travels as "True" or "False"). An empty optional is skipped.
  using EventValue = std::variant<int32_t, int64_t, float, double, bool, std::string>;
  using EventDictionary = std::vector<std::pair<std::string, std::optional<EventValue>>>;

  void Awake() override;
  // Switches collection on; runs on the service worker thread.
  void Init();

  // Sends the name as given, without parameters.
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::vector<EventParameter>& para);
  // Validates the event and parameter names, converts the values in order.
  void LogEvent(const std::string& eventName, const EventDictionary& para);
  // The text with every space and every '-' replaced by '_'.
  static std::string ValidateEventName(std::string_view name);
  // Whole seconds, rounded to the nearest, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
  static int64_t WholeSeconds(double seconds);

  void SendLevelStartEvent(int level, int stage, int enemyCount, int killableEnemyCount,
                           const std::string& usedSkinName, bool isRetryUsed);
  void SendLevelEndEvent(bool won, int level, int stage, int kills, int stealthPass, int enemyCount,
                         int killableEnemyCount, int moneyCollected, const std::string& usedSkinName, bool detected,
                         int64_t duration, bool isRetryUsed, bool isReviveUsed);
  // Vehicle `vehicleIndex` bought for `cost`: item "boat03", "boat12".
  void SendItemPurchaseEvent(int vehicleIndex, int cost);
  void SendReviveClickedEvent(int level, int stage, int kills, int stealthPass, int enemyCount, int killableEnemyCount,
                              int moneyCollected);
  void SendLevelWinEvent(int level);
  // The merchant's offers by outcome, each in offer order (skill or weapon names).
  void SendMidLevelShopReportEvent(int level, const std::vector<std::string>& consumedRw,
                                   const std::vector<std::string>& consumedMoney,
                                   const std::vector<std::string>& notConsumed);

  std::atomic<bool> isAnalyticsInitSuccess{false};

 private:
  AnalyticsSink* sink = nullptr;
};

}  // namespace hb
