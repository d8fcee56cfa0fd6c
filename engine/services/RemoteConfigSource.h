#pragma once

#include "engine/core/Engine.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hb {

// Result of the service family's dependency check.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableUpdateRequired, UnavailableOther };

inline std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

// A configuration value as the service holds it.
using RemoteConfigData = std::variant<std::monostate, bool, int64_t, double, std::string>;
using RemoteConfigTable = std::vector<std::pair<std::string, RemoteConfigData>>;

enum class ValueSource { Static, Default, Remote };

// The value of one key, read as the type the caller wants. A conversion that
// does not fit gives nothing, so the caller can keep its default.
struct RemoteConfigValue {
  RemoteConfigData data;
  ValueSource source = ValueSource::Static;
  std::string origin;  // where a remote value came from (a file name), for messages

  std::optional<int64_t> AsLong() const {
    if (const auto* i = std::get_if<int64_t>(&data)) return *i;
    if (const auto* d = std::get_if<double>(&data);
        d != nullptr && std::isfinite(*d) && *d == std::trunc(*d) && std::abs(*d) < 9.2e18)
      return static_cast<int64_t>(*d);
    return std::nullopt;
  }
  // A boolean, or the integer 1 (true) or 0 (false).
  std::optional<bool> AsBool() const {
    if (const auto* b = std::get_if<bool>(&data)) return *b;
    if (const auto i = AsLong(); i && (*i == 0 || *i == 1)) return *i == 1;
    return std::nullopt;
  }
};

enum class TaskStatus { RanToCompletion, Faulted, Canceled };

struct FetchTask {
  TaskStatus status = TaskStatus::RanToCompletion;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::chrono::system_clock::time_point throttledEndTime;
  std::chrono::system_clock::time_point fetchTime;  // of the last successful fetch
};

// What the game needs from a remote configuration service. Installed as
// Engine::AddSystem<RemoteConfigSource>(...). After installation it is used
// from the service worker thread only, so it needs no locks of its own.
class RemoteConfigSource : public EngineSystem {
 public:
  // Checks (and where it can, repairs) what the service family needs on the device.
  virtual DependencyStatus CheckAndFixDependencies() = 0;
  virtual void SetDefaults(const RemoteConfigTable& defaults) = 0;
  // Fetches on the calling thread; a zero cache lifetime always asks the source.
  virtual FetchTask Fetch(std::chrono::seconds cacheLifetime) = 0;
  // Makes the fetched values the active ones.
  virtual void Activate() = 0;
  // The active value, else the default, else an empty static value.
  virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
  virtual FetchInfo Info() const = 0;
};

}  // namespace hb
