/*
 * Sends each line to the engine log, or to a buffer while the calling thread holds a Redirect.
 */
#include "engine/services/ServiceLog.h"

namespace hb {

thread_local std::vector<LogLine>* ServiceLog::buffer_ = nullptr;

void ServiceLog::Write(LogLevel level, std::string line) {
  if (buffer_ != nullptr) {
    buffer_->push_back({level, std::move(line)});
  } else {
    Log::Write(level, line);
  }
}

// Saves the outer buffer, so nested redirects restore it when destroyed innermost first.
ServiceLog::Redirect::Redirect(std::vector<LogLine>& buffer) : previous_(buffer_) { buffer_ = &buffer; }

ServiceLog::Redirect::~Redirect() { buffer_ = previous_; }

void ServiceLog::WriteOut(std::vector<LogLine>& buffer) {
  for (const LogLine& line : buffer) Log::Write(line.level, line.text);
  buffer.clear();
}

}  // namespace hb
