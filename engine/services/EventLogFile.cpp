#include "engine/services/EventLogFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// One write of the whole batch, appended. A write cut short (a full disk, a
// file-size limit) is cut back to the end of the last whole line, so every
// line in the file is whole and the next event never joins a broken one; a
// file left ending mid-line by a killed run gets a line break first.
std::string EventLogFile::Write(const std::vector<std::string>& lines) const {
  const int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::error_code(errno, std::generic_category()).message();
  struct stat status {};
  const off_t start = ::fstat(fd, &status) == 0 ? status.st_size : 0;
  std::string batch;
  char last = '\n';
  if (start > 0 && ::pread(fd, &last, 1, start - 1) == 1 && last != '\n') batch += '\n';
  for (const std::string& line : lines) {
    batch += line;
    batch += '\n';
  }
  size_t written = 0;
  int writeError = 0;
  while (written < batch.size()) {
    const ssize_t n = ::write(fd, batch.data() + written, batch.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      writeError = errno;
      break;
    }
    written += static_cast<size_t>(n);
  }
  bool cutBack = true;
  if (writeError != 0) {
    const size_t whole = written == 0 ? std::string::npos : batch.rfind('\n', written - 1);
    const off_t keep = start + (whole == std::string::npos ? 0 : static_cast<off_t>(whole) + 1);
    cutBack = ::ftruncate(fd, keep) == 0;
  }
  const bool closed = ::close(fd) == 0;
  if (writeError != 0)
    return std::error_code(writeError, std::generic_category()).message() +
           (cutBack ? "" : " (and its last line could not be cut back)");
  if (!closed) return std::error_code(errno, std::generic_category()).message();
  return {};
}

}  // namespace hb
