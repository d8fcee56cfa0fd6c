#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace hb {

// One parameter of an analytics event: a 64-bit integer, a double or a text.
struct EventParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

// What the game needs from an analytics service. Installed as
// Engine::AddSystem<AnalyticsSink>(...). Events are sent on the main thread;
// SetCollectionEnabled may come from the service worker thread.
class AnalyticsSink : public EngineSystem {
 public:
  virtual void SetCollectionEnabled(bool enabled) = 0;
  // Either form may throw on an event the service cannot take (the caller logs it).
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

}  // namespace hb
