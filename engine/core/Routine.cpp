/*
 * Decides when a suspended coroutine may go on, and resumes it. Each wait's await_suspend records
 * its kind, its end and the current frame in the promise through Suspend; Step later checks that
 * record through WaitOver. While a routine awaits another, Step goes down the child chain first,
 * so only the innermost routine's wait counts. Failures travel the other way, from child to
 * awaiting routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace hb {
namespace {

bool WaitOver(Routine::promise_type& p) {
  if (p.wait == Routine::WaitKind::None) return true;  // not started yet
  // Holds even for Seconds(0) or a predicate that is already true: each costs at least one frame.
  if (Time::FrameCount() <= p.suspendedFrame) return false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::NextFrame: return true;
    case Routine::WaitKind::GameSeconds: return TimeReached(Time::GameTime(), p.waitUntil);
    case Routine::WaitKind::RealSeconds: return TimeReached(Time::RealTime(), p.waitUntil);
    case Routine::WaitKind::Until: return p.predicate();
  }
  return true;
}

void Suspend(Routine::Handle handle, Routine::WaitKind kind, double until) {
  Routine::promise_type& p = handle.promise();
  p.wait = kind;
  p.waitUntil = until;
  p.suspendedFrame = Time::FrameCount();
  p.predicate = nullptr;
}

}  // namespace

// The routine's runner reports it (RoutineScheduler).
void Routine::promise_type::unhandled_exception() {
  failed = true;
  error = std::current_exception();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Step(Handle handle) {
  promise_type& p = handle.promise();
  if (handle.done() || p.failed) return true;
  if (p.child) {
    if (!Step(p.child)) return false;
    const bool childFailed = p.child.promise().failed;
    std::exception_ptr childError = p.child.promise().error;
    // Cleared before the resume below, which may destroy the awaited routine's frame and leave
    // this handle dangling.
    p.child = {};
    if (childFailed) {
      // A failed routine ends the routines that await it.
      p.failed = true;
      p.error = std::move(childError);
      return true;
    }
  } else if (!WaitOver(p)) {
    return false;
  }
  p.wait = WaitKind::None;
  handle.resume();
  return handle.done() || p.failed;  // failed: an awaited routine failed at its start
}

bool Routine::Failed(Handle handle) { return handle.promise().failed; }

std::exception_ptr Routine::Error(Handle handle) { return handle.promise().error; }

void NextFrameWait::await_suspend(Routine::Handle handle) const noexcept {
  Suspend(handle, Routine::WaitKind::NextFrame, 0);
}

void SecondsWait::await_suspend(Routine::Handle handle) const noexcept {
  const double now = real ? Time::RealTime() : Time::GameTime();
  Suspend(handle, real ? Routine::WaitKind::RealSeconds : Routine::WaitKind::GameSeconds, now + seconds);
}

void UntilWait::await_suspend(Routine::Handle handle) {
  Suspend(handle, Routine::WaitKind::Until, 0);
  // Set after Suspend, which clears the predicate.
  handle.promise().predicate = std::move(predicate);
}

Routine Over(double seconds, std::function<void(float)> step) {
  double elapsed = 0;
  while (!TimeReached(elapsed, seconds)) {
    // Never divides by zero: a duration of 0 or less ends the loop first. With 0.5 s and frames of
    // 0.25 s, the steps get 0, 0.5 and 1.
    step(static_cast<float>(elapsed / seconds));
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  step(1);
}

}  // namespace hb
