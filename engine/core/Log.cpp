/*
 * Hands each line first to the live captures, then to the console, where consecutive identical
 * lines are counted instead of printed. Both share one static state, in which captures register by
 * address for as long as they live. Captures receive every line, even while the console is
 * disabled or folding repeats.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace hb {
namespace {

void WriteToConsole(spdlog::logger& console, LogLevel level, std::string_view line) {
  switch (level) {
    case LogLevel::Info: console.info(line); break;
    // The console pattern prints the bare message, so the level shows only through this prefix.
    case LogLevel::Warning: console.warn("warning: {}", line); break;
    case LogLevel::Error: console.error("error: {}", line); break;
  }
}

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  bool consoleEnabled = true;
  std::vector<LogCapture*> captures;
  // The console folds a line written again and again (every frame, every
  // save) into one, and says how often it came once another line follows.
  LogLevel lastLevel = LogLevel::Info;
  std::string lastLine;
  int repeats = 0;

  void FlushRepeats() {
    // Five identical lines in a row print once, then this note reports 4 more.
    if (repeats > 0)
      WriteToConsole(*console, lastLevel, fmt::format("(the line above was repeated {} more times)", repeats));
    repeats = 0;
  }
  // A run of repeats at the very end has no following line to trigger its note, so it is written
  // here.
  ~LogState() { FlushRepeats(); }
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
  if (level == state.lastLevel && line == state.lastLine) {
    ++state.repeats;
    return;
  }
  // Must come before lastLevel changes, as the note is written at the level of the repeated line.
  state.FlushRepeats();
  state.lastLevel = level;
  state.lastLine = line;
  WriteToConsole(*state.console, level, line);
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace hb
