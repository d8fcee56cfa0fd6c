#pragma once

#include <optional>
#include <string>

namespace hb {

// What the player must hear about outside play: his saved game could not be
// read or written. The fault is found deep in a file reader; the interface's
// notice banner (game/ui NoticeBanner) shows the messages, one at a time. Each
// kind is posted once a run: a disk that stays full does not repeat itself at
// every save.
enum class NoticeKind { SaveFailed, SaveDamaged, SaveUnreadable, Count };

class PlayerNotices {
 public:
  // Queues `text` unless a notice of `kind` was posted before in this run.
  static void Post(NoticeKind kind, std::string text);
  // The oldest message not shown yet, removed from the queue.
  static std::optional<std::string> TakeNext();
  // A new run: every kind may be posted again, nothing is queued (tests).
  static void Reset();
};

}  // namespace hb
