#include "engine/scene/EventChannel.h"

#include <algorithm>

namespace hb {

void EventChannel::Dispatch(std::vector<Handler>& handlers, const void* notice) {
  ++publishing_;
  // By index and up to the count at the start: a handler may subscribe more
  // (which can move the vector) and those hear the next notice, not this one.
  const size_t count = handlers.size();
  for (size_t i = 0; i < count; ++i) {
    if (handlers[i].owner.expired()) continue;
    const std::function<void(const void*)> call = handlers[i].call;
    call(notice);
  }
  --publishing_;
  if (publishing_ == 0) std::erase_if(handlers, [](const Handler& handler) { return handler.owner.expired(); });
}

}  // namespace hb
