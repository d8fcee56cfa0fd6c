#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hb {

// A timed routine: a C++20 coroutine that waits between frames.
//
//   Routine Door::IOpen() {
//     co_await Seconds(0.5f);
//     ...
//     co_await NextFrame();
//   }
//
// A routine does nothing until a component starts it (Component::StartRoutine)
// or another routine awaits it; awaiting a routine runs it to its end first.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double waitUntil = 0;             // GameSeconds/RealSeconds: clock value to reach
    long suspendedFrame = 0;          // no wait resumes in the frame that suspended it
    std::function<bool()> predicate;  // Until
    Handle child;                     // routine being awaited, owned by the awaiting frame
    bool failed = false;
    std::exception_ptr error;  // what ended a failed routine (its own or an awaited one's)

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Runs the routine until it waits or ends, then returns whether it has ended
  // (a failed routine has ended). Resumes only when its current wait (or its
  // awaited child) is over.
  static bool Step(Handle handle);
  // Whether an exception ended it, and which one.
  static bool Failed(Handle handle);
  static std::exception_ptr Error(Handle handle);

  // Awaiting a routine from another routine: it starts at once and the awaiting
  // routine continues when it has ended.
  bool await_ready() const noexcept { return false; }
  template <typename Promise>
  bool await_suspend(std::coroutine_handle<Promise> awaiting) {
    handle_.resume();
    if (handle_.done() && !handle_.promise().failed) return false;
    if (handle_.done()) {
      awaiting.promise().failed = true;  // stays suspended; its owner ends it
      awaiting.promise().error = handle_.promise().error;
      return true;
    }
    awaiting.promise().child = handle_;
    return true;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// A wait for the next frame.
struct NextFrameWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// A wait of game seconds (scaled) or real seconds (unscaled).
struct SecondsWait {
  double seconds;
  bool real;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// A wait until a predicate holds; tested once per frame.
struct UntilWait {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle);
  void await_resume() const noexcept {}
};

inline NextFrameWait NextFrame() { return {}; }
inline SecondsWait Seconds(double seconds) { return {seconds, false}; }
inline SecondsWait RealSeconds(double seconds) { return {seconds, true}; }
inline UntilWait Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

// An animation over `seconds` of game time: `step` gets the fraction done, 0 at
// once, then each frame the game seconds passed over `seconds`, and exactly 1 on
// the frame they reach it (by the same end rule as Seconds), after which the
// awaiting routine goes on in that frame. A duration of 0 or less calls it once
// with 1 and waits no frame. Stopping the routine stops the steps.
//
//   co_await Over(0.5, [&](float fraction) { group.alpha = 1 - fraction; });
Routine Over(double seconds, std::function<void(float)> step);

}  // namespace hb
