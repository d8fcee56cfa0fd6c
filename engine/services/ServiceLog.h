#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace hb {

// The log of code that may run on the service worker thread. The engine log is
// written from the main thread only, so a worker that holds a Redirect keeps
// its lines in a buffer that the frame loop writes out later; on any other
// thread the lines go straight to the log.
class ServiceLog {
 public:
  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }
  static void Write(LogLevel level, std::string line);

  // Sends this thread's lines to `buffer` while it lives.
  class Redirect {
   public:
    explicit Redirect(std::vector<LogLine>& buffer);
    ~Redirect();
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

   private:
    std::vector<LogLine>* previous_;
  };

  // Writes buffered lines to the engine log (main thread) and empties the buffer.
  static void WriteOut(std::vector<LogLine>& buffer);

 private:
  static thread_local std::vector<LogLine>* buffer_;
};

}  // namespace hb
