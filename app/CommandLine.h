#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hb {

// What the hushblade command line asked for.
struct LaunchOptions {
  bool headless = false;
  std::string dataDir;            // empty: the default data folder
  std::optional<double> seconds;  // headless run length in game seconds
  std::optional<long> frames;     // headless run length in frames
  uint32_t seed = 12345;
  bool dev = false;
};

// Parses argv. Returns the options, or an exit code when the program should stop
// at once (--help, or a bad value, after printing the reason).
struct ParseResult {
  std::optional<LaunchOptions> options;
  int exitCode = 0;
};
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace hb
