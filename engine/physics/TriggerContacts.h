#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"

namespace hb {

class Collider;
class Entity;

// One trigger contact: two colliders, ordered by the order they joined the world.
struct TriggerPair {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  Ref<Collider> a;  // the collider numbered `first`
  Ref<Collider> b;
  // The entity of the body a collider moves with, when it is not the collider's own: it hears the events too.
  Ref<Entity> bodyEntityA;
  Ref<Entity> bodyEntityB;
  bool entered = false;  // its enter event has been delivered
};

// The set of touching pairs between steps, and the enter/exit events that
// come from comparing it with each step's new set.
class TriggerContacts {
 public:
  // `touching`: this step's pairs, sorted by (first, second) without repeats;
  // it becomes the current set (the argument is left with the old one).
  // Delivers the queued exits, then this step's exits, then its entries.
  void Update(std::vector<TriggerPair>& touching);
  // The collider numbered `serial` left the world: its contacts end now and
  // their exits are queued for the next Update.
  void Forget(std::uint64_t serial);
  // The current set, sorted by (first, second).
  const std::vector<TriggerPair>& Current() const { return current_; }

 private:
  struct Event {
    TriggerPair pair;
    bool enter = false;
  };
  void Deliver(const Event& event);

  std::vector<TriggerPair> current_;
  std::vector<TriggerPair> queuedExits_;
  std::vector<Event> events_;
};

}  // namespace hb
