#pragma once

#include "game/core/SceneSingleton.h"

namespace hb {

class AttributionSink;

// Sends the install-attribution milestones: the wins of missions 1, 3 and 5,
// each tracked by its own event token (SDKManager::account).
class AttributionEventManager : public SceneSingleton<AttributionEventManager> {
 public:
  void Awake() override;
  void SendLevelWinEvent(int level);

 private:
  AttributionSink* sink = nullptr;
};

}  // namespace hb
