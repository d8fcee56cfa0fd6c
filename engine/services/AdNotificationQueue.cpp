/*
 * Posting appends to one vector under the mutex. Delivery swaps that vector out and runs the
 * callbacks unlocked, so a callback may post again, and its entry waits for the next Deliver.
 */
#include "engine/services/AdNotificationQueue.h"

namespace hb {

void AdNotificationQueue::PostInitialized() {
  const std::lock_guard lock(mutex_);
  entries_.push_back({true, {}});
}

void AdNotificationQueue::Post(const AdNotification& notification) {
  const std::lock_guard lock(mutex_);
  entries_.push_back({false, notification});
}

void AdNotificationQueue::Deliver(AdNetworkListener* const& listener) {
  {
    const std::lock_guard lock(mutex_);
    delivering_.swap(entries_);
  }
  for (const Entry& entry : delivering_) {
    if (listener == nullptr) break;
    if (entry.initialized) {
      listener->OnSdkInitialized();
    } else {
      listener->OnAdNotification(entry.notification);
    }
  }
  delivering_.clear();
}

}  // namespace hb
