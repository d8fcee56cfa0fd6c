#pragma once

#include "engine/services/AdNetwork.h"

#include <mutex>
#include <vector>

namespace hb {

// Ad notifications on their way to the frame loop: posted from any thread,
// delivered on the main thread by Deliver.
class AdNotificationQueue {
 public:
  void PostInitialized();
  void Post(const AdNotification& notification);
  // Hands every queued notification to the listener in the order posted. The
  // slot is read again before each one: a callback may remove the listener.
  void Deliver(AdNetworkListener* const& listener);

 private:
  struct Entry {
    bool initialized;
    AdNotification notification;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::vector<Entry> delivering_;  // main thread only; kept to reuse its storage
};

}  // namespace hb
