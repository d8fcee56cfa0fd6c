#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace hb {

// A file that lines are appended to, one per event. Append only queues the
// line; a writer thread of its own does the disk work, so the frame loop never
// waits for the disk. A failed write loses its lines and is logged once from
// the main thread (in Append, Flush or ReportFailure); writing resumes when the
// file can be written again.
class EventLogFile {
 public:
  explicit EventLogFile(std::filesystem::path path);
  // Writes what is queued, then stops the writer.
  ~EventLogFile();
  EventLogFile(const EventLogFile&) = delete;
  EventLogFile& operator=(const EventLogFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Queues `line` (without its line break).
  void Append(std::string line);
  // Waits until every queued line has been written or has failed.
  void Flush();
  // Main thread: logs a write failure that has not been logged yet.
  void ReportFailure();

 private:
  void Run(std::stop_token stop);
  std::string Write(const std::vector<std::string>& lines) const;

  std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any idle_;
  std::vector<std::string> queue_;
  bool writing_ = false;
  std::string failure_;          // of the latest write, empty after a good one
  std::string reportedFailure_;  // main thread only
  std::jthread writer_;          // last: starts once the rest is built
};

}  // namespace hb
