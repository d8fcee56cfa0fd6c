#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace hb {

// Identifies a started routine; empty when default-constructed.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Runs the started routines once per frame, in the order they were started.
// Stopping only marks a routine; its frame is destroyed by the next sweep, so a
// routine may safely stop itself or its owner.
//
// An exception a routine throws (or one of the routines it awaits) ends it and
// is reported once: to the routine's failure handler, else to the log as
// "Routine failed: ...". The other routines go on.
class RoutineScheduler {
 public:
  using FailureHandler = std::function<void(std::exception_ptr error)>;

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine at once until its first wait; `owner` groups routines for
  // StopAll. `onFailure` hears the exception that ends it, if one does.
  RoutineHandle Start(const void* owner, Routine routine, FailureHandler onFailure = {});
  void Stop(RoutineHandle handle);
  void StopAll(const void* owner);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const;

  // Frame loop: resumes every routine whose wait is over, then sweeps.
  void ResumeAll();
  // Destroys the frames of routines that ended or were stopped.
  void Sweep();

 private:
  struct Entry {
    uint64_t id;
    const void* owner;
    Routine::Handle handle;
    bool finished;
    FailureHandler onFailure;
  };
  void Run(size_t index);

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while a routine is running; sweeps wait for 0
};

}  // namespace hb
