/*
 * Keeps three tables: defaults, fetched values and active values. A fetch parses the file into the
 * fetched table, Activate copies that over the active one, and lookups try active before defaults,
 * so fetched values stay invisible until activated. The defaults also serve as the list of known
 * names, so they must be set before a fetch; otherwise every field in the file is ignored.
 */
#include "engine/services/LocalRemoteConfig.h"

#include "engine/services/ServiceLog.h"

#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace hb {
namespace {

// A linear search; the pointer leads into the table and lasts only until that table changes.
const RemoteConfigData* Find(const RemoteConfigTable& table, const std::string& key) {
  const auto it = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == key; });
  return it != table.end() ? &it->second : nullptr;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path file, bool required, bool offline, double latency)
    : file_(std::move(file)), required_(required), offline_(offline), latency_(latency) {}

// Leaves the fetched table and the time of the last good fetch as they were.
FetchTask LocalRemoteConfig::Fail() {
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = FetchFailureReason::Error;
  return {TaskStatus::Faulted};
}

FetchTask LocalRemoteConfig::Fetch(std::chrono::seconds) {
  // The wait blocks the calling thread, and comes before the offline check so that a failing fetch
  // is just as slow.
  if (latency_ > 0) std::this_thread::sleep_for(std::chrono::duration<double>(latency_));
  if (offline_) return Fail();
  RemoteConfigTable values;
  if (!Read(values)) return Fail();
  // Replaces the earlier fetch as a whole: a parameter since removed from the file falls back to
  // its default once activated.
  fetched_ = std::move(values);
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.fetchTime = std::chrono::system_clock::now();
  return {TaskStatus::RanToCompletion};
}

bool LocalRemoteConfig::Read(RemoteConfigTable& values) const {
  const std::string name = file_.string();
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    if (!required_ && !std::filesystem::exists(file_)) return true;  // no remote values: the defaults stay
    ServiceLog::Error("{}: cannot read the remote configuration file", name);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  JsonTextError error;
  const std::optional<nlohmann::json> parsed = ParseJsonText(text.str(), error);
  if (!parsed) {
    ServiceLog::Error("{}: not valid JSON ({})", name, error.Text());
    return false;
  }
  const nlohmann::json& root = *parsed;
  if (!root.is_object()) {
    ServiceLog::Error("{}: expected an object of parameter names and values", name);
    return false;
  }
  for (const auto& [key, value] : root.items()) {
    if (Find(defaults_, key) == nullptr) {
      ServiceLog::Error("{}: unknown field '{}' is ignored", name, key);
      // An unknown name or an unusable value drops that field alone; the rest of the file still
      // counts and the fetch succeeds.
      continue;
    }
    // Unsigned values above the signed 64-bit range would turn negative as int64_t, so they are
    // kept as doubles: 9223372036854775808 becomes about 9.22e18.
    const bool tooLarge = value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX;
    if (value.is_boolean()) {
      values.emplace_back(key, value.get<bool>());
    } else if (value.is_number_integer() && !tooLarge) {
      values.emplace_back(key, value.get<int64_t>());
    } else if (value.is_number()) {
      values.emplace_back(key, value.get<double>());
    } else if (value.is_string()) {
      values.emplace_back(key, value.get<std::string>());
    } else {
      ServiceLog::Error("{}: field '{}': expected a number, a boolean or a text; the default is kept", name, key);
    }
  }
  return true;
}

RemoteConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
  if (const RemoteConfigData* value = Find(active_, key)) return {*value, ValueSource::Remote, file_.string()};
  if (const RemoteConfigData* value = Find(defaults_, key)) return {*value, ValueSource::Default, {}};
  return {};
}

}  // namespace hb
