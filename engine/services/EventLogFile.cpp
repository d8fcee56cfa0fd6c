#include "engine/services/EventLogFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace hb {

EventLogFile::EventLogFile(std::filesystem::path path)
    : path_(std::move(path)), writer_([this](std::stop_token stop) { Run(stop); }) {}

EventLogFile::~EventLogFile() {
  writer_.request_stop();
  writer_.join();  // the writer empties the queue before it ends
}

void EventLogFile::Append(std::string line) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(line));
  }
  wake_.notify_one();
  ReportFailure();
}

void EventLogFile::Flush() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
  }
  ReportFailure();
}

void EventLogFile::ReportFailure() {
  std::string failure;
  {
    const std::lock_guard lock(mutex_);
    failure = failure_;
  }
  if (failure == reportedFailure_) return;
  reportedFailure_ = failure;
  if (!failure.empty())
    Log::Error("Cannot write {}: {}; events are lost until it can be written", path_.string(), failure);
}

void EventLogFile::Run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (true) {
    // Returns at once when a stop is requested; what is queued is still written.
    wake_.wait(lock, stop, [&] { return !queue_.empty(); });
    if (queue_.empty()) return;
    std::vector<std::string> lines;
    lines.swap(queue_);
    writing_ = true;
    lock.unlock();
    std::string failure = Write(lines);
    lock.lock();
    writing_ = false;
    failure_ = std::move(failure);
    idle_.notify_all();
  }
}

std::string EventLogFile::Write(const std::vector<std::string>& lines) const {
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (file == nullptr) return std::error_code(errno, std::generic_category()).message();
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
  }
  const bool written = std::ferror(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return {};
  return std::error_code(written ? errno : writeError, std::generic_category()).message();
}

}  // namespace hb
