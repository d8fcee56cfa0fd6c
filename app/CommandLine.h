#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hb {

// What the hushblade command line asked for.
struct LaunchOptions {
  bool headless = false;
  std::string dataDir;            // empty: the default data folder
  std::optional<double> seconds;  // run length in game seconds
  std::optional<long> frames;     // run length in frames
  uint32_t seed = 12345;
  bool dev = false;
  int windowWidth = 540;  // --window WxH
  int windowHeight = 960;
  bool windowSizeGiven = false;  // --window was given: the size the last run left is not used
  bool fullscreen = false;
  std::string scene;          // --scene: start in this scene instead of the entry scene
  std::string script;         // --script: timed inputs to play
  std::string recordInput;    // --record-input: write every input the game receives to this file
  std::string replay;         // --replay: feed a recorded run's inputs back (headless, no bot)
  std::string ads = "ready";  // --ads ready|never|flaky
  bool offline = false;
  std::string remoteConfig;  // --remote-config FILE
  bool mute = false;
  // --autoplay: a bot plays the missions through the joystick (app/autoplay).
  bool autoplay = false;
  std::optional<int> level;          // --level N: start at mission N (intro counted as played)
  std::optional<int> missions;       // --missions K: the bot stops after winning K missions
  double stallSeconds = 120;         // --stall-seconds: game seconds without progress that count as stuck
  std::string stageFile;             // --stage-file: play this stage template alone (level-design mode)
  bool watch = false;                // --watch: with --stage-file, reload the stage when the file changes
  bool recording = false;            // --recording: hide the joystick graphic, for capturing footage
  std::optional<int> graphicsLevel;  // --graphics-level 0..4: instead of the device's own level
  bool stats = false;                // --stats: frame-time statistics printed at exit
};

// Parses argv. Returns the options, or an exit code when the program should stop
// at once (--help, or a bad value, after printing the reason).
struct ParseResult {
  std::optional<LaunchOptions> options;
  int exitCode = 0;
};
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace hb
