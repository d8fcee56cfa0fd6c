/*
 * Fetches the remote settings, checks each against its expected type and publishes them to the
 * game. Init gives the source its defaults, fetches, and passes the outcome to FetchComplete,
 * which activates new data on success and calls ProcessData in every case. PublishDefaults reaches
 * ProcessData without a fetch. The started flag decides whether GetValue asks the source or the
 * built-in table, and dataFetched, stored last, tells other threads that the values are in.
 */
#include "game/services/RemoteConfigManager.h"

#include "engine/services/ServiceLog.h"
#include "game/services/AdManager.h"

#include <fmt/chrono.h>

#include <ctime>

namespace hb {
namespace {

RemoteConfigValue DefaultValue(const std::string& key) {
  for (const auto& [name, data] : RemoteConfigManager::Defaults())
    if (name == key) return {data, ValueSource::Default, {}};
  return {};
}

// Strings are quoted so that the text "40" can be told from the number 40 in the log.
std::string Describe(const RemoteConfigData& data) {
  struct Text {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return fmt::format("{}", v); }
    std::string operator()(const std::string& v) const { return fmt::format("\"{}\"", v); }
  };
  return std::visit(Text{}, data);
}

void ReportUnusable(const std::string& key, const RemoteConfigValue& value, const char* expected,
                    const std::string& fallback) {
  const std::string origin = value.origin.empty() ? "remote configuration" : value.origin;
  ServiceLog::Error("{}: field '{}': expected {}, got {}; the default {} is kept", origin, key, expected,
                    Describe(value.data), fallback);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string UtcText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // gmtime_r fills the local struct; gmtime would use a buffer shared between threads, and this
  // can run on the start-up worker.
  gmtime_r(&seconds, &utc);
  return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", utc);
}

}  // namespace

// Must hold an entry for each key ProcessData reads, convertible to the type it is read as,
// because ReadLong and ReadBool dereference the default unchecked. has_endgame_fs is the integer 1
// but is read as a boolean, so it comes out true.
const RemoteConfigTable& RemoteConfigManager::Defaults() {
  static const RemoteConfigTable defaults = {
      {"ad_interval", int64_t{40}}, {"has_endgame_fs", int64_t{1}},     {"fov_radius", int64_t{6}},
      {"fov_angle", int64_t{80}},   {"has_new_beginning_stages", true}, {"has_shorter_missions", true},
  };
  return defaults;
}

void RemoteConfigManager::Awake() { source = Engine::Current().GetSystem<RemoteConfigSource>(); }

void RemoteConfigManager::Init() {
  if (source == nullptr) {
    PublishDefaults();
    return;
  }
  source->SetDefaults(Defaults());
  // Set only once the source has its defaults, since from here on GetValue reads from the source.
  started = true;
  ServiceLog::Info("Remote config ready!");
  FetchComplete(FetchDataAsync());
}

FetchTask RemoteConfigManager::FetchDataAsync() {
  ServiceLog::Info("Fetching data...");
  return source->Fetch(std::chrono::seconds(0));
}

// The task's own status is only logged; the source's last fetch status decides whether data is
// activated. A canceled, failed or throttled fetch still ends in ProcessData, so dataFetched gets
// set and nobody waits for it forever.
void RemoteConfigManager::FetchComplete(const FetchTask& fetchTask) {
  switch (fetchTask.status) {
    case TaskStatus::Canceled: ServiceLog::Info("Fetch canceled."); break;
    case TaskStatus::Faulted: ServiceLog::Info("Fetch encountered an error."); break;
    case TaskStatus::RanToCompletion: ServiceLog::Info("Fetch completed successfully!"); break;
  }
  const FetchInfo info = source->Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending: ServiceLog::Info("Latest Fetch call still pending."); break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
        ServiceLog::Info("Fetch throttled until {}", UtcText(info.throttledEndTime));
      } else {
        ServiceLog::Info("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Success:
      // Has to come before ProcessData, so that the reads there see the newly fetched values.
      source->Activate();
      ServiceLog::Info("Remote data loaded and ready (last fetch time {}).", UtcText(info.fetchTime));
      break;
  }
  ProcessData();
}

RemoteConfigValue RemoteConfigManager::GetValue(const std::string& key) const {
  if (started) return source->GetValue(key);
  return DefaultValue(key);
}

int64_t RemoteConfigManager::ReadLong(const std::string& key) const {
  const RemoteConfigValue value = GetValue(key);
  if (const auto number = value.AsLong()) return *number;
  // Reached when the value is no integer: a text such as "wide" for fov_angle is reported and 80
  // is returned. One bad field therefore does not affect the others.
  const int64_t fallback = *DefaultValue(key).AsLong();
  ReportUnusable(key, value, "an integer", std::to_string(fallback));
  return fallback;
}

bool RemoteConfigManager::ReadBool(const std::string& key) const {
  const RemoteConfigValue value = GetValue(key);
  if (const auto flag = value.AsBool()) return *flag;
  const bool fallback = *DefaultValue(key).AsBool();
  ReportUnusable(key, value, "a boolean (or 0 or 1)", TrueFalse(fallback));
  return fallback;
}

void RemoteConfigManager::ProcessData() {
  // Reads every setting into a local first, so unusable fields are reported ahead of the list of
  // values in force.
  const int64_t adInterval = ReadLong("ad_interval");
  const bool hasEndgameFS = ReadBool("has_endgame_fs");
  const int64_t fovRadius = ReadLong("fov_radius");
  const int64_t fovAngle = ReadLong("fov_angle");
  const bool hasNewBeginningStages = ReadBool("has_new_beginning_stages");
  const bool hasShorterMissions = ReadBool("has_shorter_missions");

  ServiceLog::Info("ad_interval = {}", adInterval);
  ServiceLog::Info("has_endgame_FS = {}", TrueFalse(hasEndgameFS));
  ServiceLog::Info("fov_radius = {}", fovRadius);
  ServiceLog::Info("fov_angle = {}", fovAngle);
  ServiceLog::Info("has_new_beginning_stages = {}", TrueFalse(hasNewBeginningStages));
  ServiceLog::Info("has_shorter_missions = {}", TrueFalse(hasShorterMissions));

  AdManager::SetAdInterval(adInterval);
  // A new setting must also be written before the store to dataFetched, or a thread that has seen
  // the flag could read the old value.
  parameters.hasEndgameFS = hasEndgameFS;
  parameters.fovRadius = static_cast<float>(fovRadius);
  parameters.fovAngle = static_cast<float>(fovAngle);
  parameters.hasNewBeginningStages = hasNewBeginningStages;
  parameters.hasShorterMissions = hasShorterMissions;
  dataFetched.store(true, std::memory_order_release);  // last: the main thread reads the values after it
}

// While started is false the reads below come from Defaults(), for example an ad interval of 40
// and a view angle of 80. Going through ProcessData gives this path the same log lines and the
// same final flag as a fetch.
void RemoteConfigManager::PublishDefaults() {
  ServiceLog::Info("Remote config is not started; publishing the defaults");
  ProcessData();
}

}  // namespace hb
