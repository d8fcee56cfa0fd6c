#include "engine/core/RoutineScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace hb {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : entries_) entry.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine, FailureHandler onFailure) {
  if (!routine.Valid()) return {};
  const uint64_t id = nextId_++;
  entries_.push_back({id, owner, routine.Release(), false, std::move(onFailure)});
  Run(entries_.size() - 1);
  return {id};
}

void RoutineScheduler::Run(size_t index) {
  // Index, not reference: a routine may start others and grow the list.
  Routine::Handle handle = entries_[index].handle;
  ++depth_;
  const bool ended = Routine::Step(handle);
  --depth_;
  if (!ended) return;
  entries_[index].finished = true;
  if (!Routine::Failed(handle)) return;
  // Taken out first: the handler may start routines and grow the list. A
  // finished routine never runs again, so this reports its failure once.
  FailureHandler onFailure = std::exchange(entries_[index].onFailure, nullptr);
  const std::exception_ptr error = Routine::Error(handle);
  if (onFailure) {
    onFailure(error);
    return;
  }
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("Routine failed: {}", e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& entry : entries_)
    if (entry.id == handle.id) entry.finished = true;
}

void RoutineScheduler::StopAll(const void* owner) {
  for (Entry& entry : entries_)
    if (entry.owner == owner) entry.finished = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.finished; });
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

void RoutineScheduler::ResumeAll() {
  const size_t count = entries_.size();  // routines started meanwhile wait for the next frame
  for (size_t i = 0; i < count; ++i)
    if (!entries_[i].finished) Run(i);
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (depth_ > 0) return;
  // Frames are destroyed after the list is settled: their locals' destructors
  // may start or stop routines.
  std::vector<Routine::Handle> ended;
  auto end = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (e.finished) ended.push_back(e.handle);
    return e.finished;
  });
  entries_.erase(end, entries_.end());
  ++depth_;
  for (Routine::Handle handle : ended) handle.destroy();
  --depth_;
}

}  // namespace hb
