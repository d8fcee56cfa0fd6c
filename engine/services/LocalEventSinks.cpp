/*
 * Turns events into single JSON lines stamped with game time and hands them to the file's writer
 * queue. The JSON is built on the calling thread, so text that cannot be encoded throws there,
 * before anything is queued.
 */
#include "engine/services/LocalEventSinks.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

namespace hb {
namespace {

using nlohmann::ordered_json;

std::string EventLine(const std::string& name, ordered_json params) {
  ordered_json line;
  line["time"] = Time::GameTime();
  line["name"] = name;
  line["params"] = std::move(params);
  return line.dump();
}

}  // namespace

void LocalAnalyticsSink::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalyticsSink::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
  if (!collecting_.load()) return;
  // Starts as an object, since a default JSON value is null and an event without parameters would
  // print null instead of {}. A parameter name sent twice keeps its first position and its last
  // value.
  ordered_json params = ordered_json::object();
  for (const EventParameter& parameter : parameters)
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  file_.Append(EventLine(name, std::move(params)));
}

void LocalAttributionSink::Initialize(const AttributionConfig& config) {
  Log::Info("Attribution started ({} environment)", config.environment);
}

void LocalAttributionSink::TrackEvent(const std::string& eventToken) {
  if (!IsAttributionToken(eventToken)) {
    Log::Error("Attribution event not tracked: its token is {}; expected 6 lower-case letters or digits",
               eventToken.empty() ? "not configured" : "malformed");
    return;
  }
  file_.Append(EventLine(eventToken, ordered_json::object()));
}

}  // namespace hb
