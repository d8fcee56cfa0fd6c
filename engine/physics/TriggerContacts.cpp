/*
 * Turns each step's set of touching trigger pairs into enter and exit hooks. Update merges the new
 * sorted set with the stored one, collects the differences as events, and only then delivers them
 * to the components on both sides. Forget drops a departed collider's pairs and leaves their exits
 * for the next Update. The stored set stays sorted by the two serials, which the merge and the
 * search in Deliver depend on.
 */
#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"

namespace hb {
namespace {

bool Before(const TriggerPair& x, const TriggerPair& y) {
  return x.first != y.first ? x.first < y.first : x.second < y.second;
}

// Every enabled component of `receiver` hears about `other`; stops once either
// collider or the receiver is destroyed by a handler.
void Notify(Entity& receiver, Collider& other, bool enter, const Ref<Collider>& a, const Ref<Collider>& b) {
  const Ref<Entity> alive(&receiver);
  // The list is indexed and its size read anew each turn, because a handler may add components.
  for (size_t i = 0; i < receiver.Components().size(); ++i) {
    Component& component = *receiver.Components()[i];
    if (component.IsDestroyed() || !component.Enabled()) continue;
    if (enter) {
      InvokeHook(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
    } else {
      InvokeHook(component, "OnTriggerExit", [&] { component.OnTriggerExit(other); });
    }
    if (!alive || !a || !b) return;
  }
}

}  // namespace

void TriggerContacts::Update(std::vector<TriggerPair>& touching) {
  events_.clear();
  for (TriggerPair& pair : queuedExits_) events_.push_back({std::move(pair), false});
  queuedExits_.clear();

  // With (1,2) and (1,5) entered before and (1,5) and (2,3) touching now, the merge yields an exit
  // for (1,2), nothing for (1,5) and an entry for (2,3).
  size_t i = 0, j = 0;
  while (i < current_.size() || j < touching.size()) {
    if (j == touching.size() || (i < current_.size() && Before(current_[i], touching[j]))) {
      if (current_[i].entered) events_.push_back({current_[i], false});
      ++i;
    } else if (i == current_.size() || Before(touching[j], current_[i])) {
      events_.push_back({touching[j], true});
      ++j;
    } else {
      touching[j].entered = current_[i].entered;
      if (!touching[j].entered) events_.push_back({touching[j], true});
      ++i;
      ++j;
    }
  }
  // Swapped before delivery, so a Forget from inside a handler edits the new set and Deliver finds
  // the pair gone.
  current_.swap(touching);

  // Stable, so the queued exits stay ahead of this step's.
  std::stable_partition(events_.begin(), events_.end(), [](const Event& e) { return !e.enter; });
  for (size_t k = 0; k < events_.size(); ++k) Deliver(events_[k]);
}

void TriggerContacts::Forget(std::uint64_t serial) {
  for (auto it = current_.begin(); it != current_.end();) {
    if (it->first == serial || it->second == serial) {
      if (it->entered) queuedExits_.push_back(*it);
      it = current_.erase(it);
    } else {
      ++it;
    }
  }
}

void TriggerContacts::Deliver(const Event& event) {
  const TriggerPair& pair = event.pair;
  if (event.enter) {
    // An earlier handler may have taken one of the two out of the world.
    auto it = std::lower_bound(current_.begin(), current_.end(), pair, Before);
    if (it == current_.end() || it->first != pair.first || it->second != pair.second) return;
    // Marked before the handlers run, so that a Forget they cause still queues the matching exit.
    it->entered = true;
  }
  struct Side {
    const Ref<Collider>& self;
    const Ref<Entity>& bodyEntity;
    const Ref<Collider>& other;
  };
  for (const Side side : {Side{pair.a, pair.bodyEntityA, pair.b}, Side{pair.b, pair.bodyEntityB, pair.a}}) {
    Collider* self = side.self.Get();
    Collider* other = side.other.Get();
    if (self == nullptr || other == nullptr) return;
    Notify(self->GetEntity(), *other, event.enter, pair.a, pair.b);
    if (!pair.a || !pair.b) return;
    if (Entity* bodyEntity = side.bodyEntity.Get()) Notify(*bodyEntity, *other, event.enter, pair.a, pair.b);
  }
}

}  // namespace hb
