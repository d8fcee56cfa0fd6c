#include "game/services/AttributionEventManager.h"

#include "game/services/AttributionSink.h"
#include "game/services/SDKManager.h"

namespace hb {

void AttributionEventManager::Awake() { sink = Engine::Current().GetSystem<AttributionSink>(); }

void AttributionEventManager::SendLevelWinEvent(int level) {
  const ServiceAccount& account = SDKManager::account;
  const std::string* token = level == 1   ? &account.level1WinToken
                             : level == 3 ? &account.level3WinToken
                             : level == 5 ? &account.level5WinToken
                                          : nullptr;
  if (token != nullptr && sink != nullptr) sink->TrackEvent(*token);
}

}  // namespace hb
