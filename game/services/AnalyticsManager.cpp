/*
 * Builds the game's analytics events and hands them to the AnalyticsSink. The Send methods that
 * carry parameters fill an EventDictionary; the LogEvent taking it cleans the names, converts the
 * values and passes the list to the overload that calls the sink. Awake must have fetched the sink
 * before Init or any event, since without one they do nothing. Standard exceptions from the sink
 * are caught and logged, so a failed event does not disturb the caller.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace hb {
namespace {

// Picks the conversion by the type held: whole numbers widen to int64_t, float widens to double,
// and a bool becomes the text "True" or "False". Throws on text that is not UTF-8; LogEvent
// catches that.
EventParameter ToParameter(std::string name, const AnalyticsManager::EventValue& value) {
  struct Convert {
    // Refers to the function's own copy of the name, which the one overload that runs moves out.
    std::string& name;
    EventParameter operator()(int32_t v) const { return {std::move(name), int64_t{v}}; }
    EventParameter operator()(int64_t v) const { return {std::move(name), v}; }
    EventParameter operator()(float v) const { return {std::move(name), double{v}}; }
    EventParameter operator()(double v) const { return {std::move(name), v}; }
    EventParameter operator()(bool v) const { return {std::move(name), std::string(v ? "True" : "False")}; }
    EventParameter operator()(const std::string& v) const {
      // The service's text parameters are UTF-8; a bad text would spoil the whole event.
      if (!IsValidUtf8(v)) throw std::invalid_argument("parameter '" + name + "' is not valid UTF-8 text");
      return {std::move(name), v};
    }
  };
  return std::visit(Convert{name}, value);
}

// Turns {"Red Key", "Map"} into "red key_map": only the joints get an underscore, spaces inside a
// name stay. An empty list gives an empty text.
std::string JoinLowerCase(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += '_';
    // std::tolower is undefined for negative values other than EOF, which a plain char of a
    // non-ASCII byte can be, hence the cast.
    for (char c : name) joined += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return joined;
}

// Makes a literal a std::string, so that it is stored as text in the EventValue and can't pass for
// a bool, to which a pointer converts.
std::string Text(const char* text) { return std::string(text); }

// The stage's counts, shared by "level_end" and "revive_clicked" in this order.
void AppendStageCounts(AnalyticsManager::EventDictionary& para, int level, int stage, int kills, int stealthPass,
                       int enemyCount, int killableEnemyCount, int moneyCollected) {
  para.insert(para.end(), {
                              {"map_number", level},
                              {"zone_number", stage},
                              {"kills", kills},
                              {"stealth_pass", stealthPass},
                              {"enemy_count", enemyCount},
                              {"killable_enemy_count", killableEnemyCount},
                              {"money_collected", moneyCollected},
                          });
}

}  // namespace

void AnalyticsManager::Awake() { sink = Engine::Current().GetSystem<AnalyticsSink>(); }

// Without a sink the success flag is left as it was.
void AnalyticsManager::Init() {
  if (sink == nullptr) return;
  sink->SetCollectionEnabled(true);
  isAnalyticsInitSuccess = true;
}

// Replaces spaces and hyphens only, one for one: "level-end now" becomes "level_end_now".
std::string AnalyticsManager::ValidateEventName(std::string_view name) {
  std::string valid(name);
  for (char& c : valid)
    if (c == ' ' || c == '-') c = '_';
  return valid;
}

// For example 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
int64_t AnalyticsManager::WholeSeconds(double seconds) {
  // The default rounding mode rounds halves to the even neighbour.
  return static_cast<int64_t>(std::nearbyint(seconds));
}

// Sends the name as given; only the dictionary overload replaces spaces and hyphens.
void AnalyticsManager::LogEvent(const std::string& eventName) {
  if (sink == nullptr) return;
  try {
    sink->LogEvent(eventName);
  } catch (const std::exception& e) {
    Log::Error("Analytics LogEvent failed: {}", e.what());
  }
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::vector<EventParameter>& para) {
  if (sink == nullptr) return;
  try {
    sink->LogEvent(eventName, para);
  } catch (const std::exception& e) {
    Log::Error("Analytics LogEvent failed: {}", e.what());
  }
}

void AnalyticsManager::LogEvent(const std::string& eventName, const EventDictionary& para) {
  const std::string name = ValidateEventName(eventName);
  // An event built without parameters goes out by name alone. If there were entries but all drop
  // out below, the list overload is still used, with an empty list.
  if (para.empty()) {
    LogEvent(name);
    return;
  }
  std::vector<EventParameter> parameters;
  parameters.reserve(para.size());
  for (const auto& [key, value] : para) {
    // An entry without a value is left out rather than sent empty.
    if (!value) continue;
    // Caught per entry, so a bad value costs only its own parameter: a skin name that is not UTF-8
    // drops "skin", and "level_start" still goes out with its other five.
    try {
      parameters.push_back(ToParameter(ValidateEventName(key), *value));
    } catch (const std::exception& e) {
      Log::Error("Wrong cast must fix! Error : {}", e.what());
    }
  }
  LogEvent(name, parameters);
}

void AnalyticsManager::SendLevelStartEvent(int level, int stage, int enemyCount, int killableEnemyCount,
                                           const std::string& usedSkinName, bool isRetryUsed) {
  // Naming EventDictionary selects the overload that cleans and converts; the one taking
  // EventParameter does neither.
  LogEvent("level_start", EventDictionary{
                              {"map_number", level},
                              {"zone_number", stage},
                              {"enemy_count", enemyCount},
                              {"killable_enemy_count", killableEnemyCount},
                              {"skin", usedSkinName},
                              {"type", Text(isRetryUsed ? "retry" : "start")},
                          });
}

void AnalyticsManager::SendLevelEndEvent(bool won, int level, int stage, int kills, int stealthPass, int enemyCount,
                                         int killableEnemyCount, int moneyCollected, const std::string& usedSkinName,
                                         bool detected, int64_t duration, bool isRetryUsed, bool isReviveUsed) {
  const char* result = won ? "win" : "loss";
  Log::Info("Sending level_end event (result = {}", result);
  // Parameters are sent in the order they are added: the result, the shared counts, then the
  // details of the run.
  EventDictionary para{{"result", Text(result)}};
  AppendStageCounts(para, level, stage, kills, stealthPass, enemyCount, killableEnemyCount, moneyCollected);
  para.insert(para.end(), {
                              {"skin", usedSkinName},
                              {"detected", detected},
                              {"duration", duration},
                              {"type", Text(isRetryUsed ? "retry" : "start")},
                              {"revive", Text(isReviveUsed ? "yes" : "no")},
                          });
  LogEvent("level_end", para);
}

void AnalyticsManager::SendItemPurchaseEvent(int vehicleIndex, int cost) {
  // Pads to two digits: index 7 gives "boat07", 12 gives "boat12".
  const std::string itemName = (vehicleIndex < 10 ? "boat0" : "boat") + std::to_string(vehicleIndex);
  LogEvent("item_purchase", EventDictionary{{"item_name", itemName}, {"cost", cost}});
}

void AnalyticsManager::SendReviveClickedEvent(int level, int stage, int kills, int stealthPass, int enemyCount,
                                              int killableEnemyCount, int moneyCollected) {
  EventDictionary para;
  // Shares the helper with "level_end", so the keys of both events stay the same when one is
  // changed.
  AppendStageCounts(para, level, stage, kills, stealthPass, enemyCount, killableEnemyCount, moneyCollected);
  LogEvent("revive_clicked", para);
}

// The level is part of the event's name, as in "level_12_win", so there are no parameters and the
// name-only overload is called directly.
void AnalyticsManager::SendLevelWinEvent(int level) { LogEvent("level_" + std::to_string(level) + "_win"); }

void AnalyticsManager::SendMidLevelShopReportEvent(int level, const std::vector<std::string>& consumedRw,
                                                   const std::vector<std::string>& consumedMoney,
                                                   const std::vector<std::string>& notConsumed) {
  // A list with nothing in it is still sent, as an empty text, because the entry holds a value and
  // LogEvent skips only those without one.
  LogEvent("power_up_click", EventDictionary{
                                 {"map_number", level},
                                 {"consumed_rw", JoinLowerCase(consumedRw)},
                                 {"consumed_money", JoinLowerCase(consumedMoney)},
                                 {"not_consumed", JoinLowerCase(notConsumed)},
                             });
}

}  // namespace hb
