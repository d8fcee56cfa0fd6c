#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace hb {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : entries_) entry.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  if (!routine.Valid()) return {};
  const uint64_t id = nextId_++;
  entries_.push_back({id, owner, routine.Release(), false});
  Run(entries_.size() - 1);
  return {id};
}

void RoutineScheduler::Run(size_t index) {
  // Index, not reference: a routine may start others and grow the list.
  Routine::Handle handle = entries_[index].handle;
  ++depth_;
  const bool ended = Routine::Step(handle);
  --depth_;
  if (ended) entries_[index].finished = true;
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
