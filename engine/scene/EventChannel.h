#pragma once

#include "engine/scene/Object.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace hb {

// A scene's notices of what happened: any object may publish a notice (a
// plain struct) and every live subscriber to that struct's type hears it at
// once, in the order they subscribed. A subscription lasts as long as the
// object that owns it; a destroyed owner is skipped and then forgotten, so no
// one unsubscribes by hand. The channel lives and dies with its scene, and so
// do the subscriptions.
//
// Publishing is synchronous: the publisher's next line runs after every
// handler, which keeps the order of effects the same as a direct call's.
class EventChannel {
 public:
  template <typename Notice>
  void Subscribe(const Object& owner, std::function<void(const Notice&)> handler) {
    handlers_[Key<Notice>()].push_back({owner.LifeToken(), [handler = std::move(handler)](const void* notice) {
                                          handler(*static_cast<const Notice*>(notice));
                                        }});
  }

  template <typename Notice>
  void Publish(const Notice& notice) {
    const auto found = handlers_.find(Key<Notice>());
    if (found == handlers_.end()) return;
    Dispatch(found->second, &notice);
  }

  // Subscriptions to `Notice` whose owner still lives.
  template <typename Notice>
  size_t SubscriberCount() const {
    const auto found = handlers_.find(Key<Notice>());
    size_t count = 0;
    if (found != handlers_.end())
      for (const Handler& handler : found->second) count += handler.owner.expired() ? 0 : 1;
    return count;
  }

 private:
  struct Handler {
    std::weak_ptr<const void> owner;
    std::function<void(const void*)> call;
  };
  using TypeKey = const void*;

  // One address per notice type, without RTTI.
  template <typename Notice>
  static TypeKey Key() {
    static const char key = 0;
    return &key;
  }

  void Dispatch(std::vector<Handler>& handlers, const void* notice);

  std::unordered_map<TypeKey, std::vector<Handler>> handlers_;
  int publishing_ = 0;
};

}  // namespace hb
