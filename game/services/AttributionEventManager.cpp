#include "game/services/AttributionEventManager.h"

#include "engine/services/AttributionSink.h"
#include "game/services/GameServiceAccount.h"
#include "game/services/SDKManager.h"

namespace hb {

void AttributionEventManager::Awake() { sink = Engine::Current().GetSystem<AttributionSink>(); }

void AttributionEventManager::SendLevelWinEvent(int level) {
  const std::string_view field = LevelWinTokenField(level);
  if (field.empty() || sink == nullptr) return;
  // A token the settings do not hold is tracked as empty: the sink refuses it with a logged error.
  const auto& tokens = SDKManager::account.eventTokens;
  const auto token = tokens.find(field);
  sink->TrackEvent(token != tokens.end() ? token->second : std::string());
}

}  // namespace hb
