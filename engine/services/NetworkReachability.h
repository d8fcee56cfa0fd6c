#pragma once

#include "engine/core/Engine.h"

namespace hb {

// Whether the device can reach the internet. Installed as
// Engine::AddSystem<NetworkReachability>(...).
class NetworkReachability : public EngineSystem {
 public:
  virtual bool IsReachable() const = 0;

  // What rewarded-video callers check. Without a reachability system the
  // device counts as online.
  static bool InternetReachable() {
    const auto* reachability = Engine::Current().GetSystem<NetworkReachability>();
    return reachability == nullptr || reachability->IsReachable();
  }
};

}  // namespace hb
