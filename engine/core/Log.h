#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class LogLevel { Info, Warning, Error };

// The engine log. Game code writes plain lines with Info and the few failures
// that deserve attention with Error; both go through spdlog to the console.
class Log {
 public:
  static void Write(LogLevel level, std::string_view line);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // Console output can be silenced (tests, benchmarks); captures still see
  // every line. The console writes a line that comes again and again in a row
  // once, then how many more times it came.
  static void SetConsoleEnabled(bool enabled);
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Records every line written while it lives; captures may nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace hb
