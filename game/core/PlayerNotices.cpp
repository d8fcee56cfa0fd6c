/*
 * Queues player messages first in, first out, letting each kind through once until Reset; posting
 * and taking share one function-local state.
 */
#include "game/core/PlayerNotices.h"

#include <array>
#include <deque>

namespace hb {
namespace {

struct NoticeState {
  std::array<bool, static_cast<size_t>(NoticeKind::Count)> posted{};
  std::deque<std::string> queue;
};

NoticeState& State() {
  static NoticeState state;
  return state;
}

}  // namespace

void PlayerNotices::Post(NoticeKind kind, std::string text) {
  NoticeState& state = State();
  // The flag outlives the message: taking the text from the queue does not let its kind be posted
  // again.
  bool& posted = state.posted[static_cast<size_t>(kind)];
  if (posted) return;
  posted = true;
  state.queue.push_back(std::move(text));
}

std::optional<std::string> PlayerNotices::TakeNext() {
  NoticeState& state = State();
  if (state.queue.empty()) return std::nullopt;
  std::string text = std::move(state.queue.front());
  state.queue.pop_front();
  return text;
}

void PlayerNotices::Reset() { State() = NoticeState{}; }

}  // namespace hb
