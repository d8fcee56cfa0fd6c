#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace hb {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  bool consoleEnabled = true;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState state = [] {
    LogState s;
    s.console = spdlog::stdout_color_mt("hushblade");
    s.console->set_pattern("%v");
    return s;
  }();
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& state = State();
  for (LogCapture* capture : state.captures) capture->lines_.push_back({level, std::string(line)});
  if (!state.consoleEnabled) return;
  switch (level) {
    case LogLevel::Info: state.console->info(line); break;
    case LogLevel::Warning: state.console->warn("warning: {}", line); break;
    case LogLevel::Error: state.console->error("error: {}", line); break;
  }
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace hb
