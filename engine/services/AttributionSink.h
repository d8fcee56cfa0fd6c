#pragma once

#include "engine/core/Engine.h"

#include <string>

namespace hb {

// The publisher's settings of the install-attribution service.
struct AttributionConfig {
  std::string appToken;                 // account key: never logged
  std::string environment = "sandbox";  // "sandbox" or "production"
};

// What the game needs from an install-attribution service: events are tracked
// by the token the service issued for them. Installed as
// Engine::AddSystem<AttributionSink>(...); used on the main thread.
class AttributionSink : public EngineSystem {
 public:
  virtual void Initialize(const AttributionConfig& config) = 0;
  virtual void TrackEvent(const std::string& eventToken) = 0;
};

}  // namespace hb
