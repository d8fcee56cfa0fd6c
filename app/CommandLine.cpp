/*
 * Turns argv into a LaunchOptions value, or into an exit code when the run should not start.
 * Options are bound by reference to the fields of one local LaunchOptions, so CLI11 fills them
 * while it parses, and an option left out keeps its default. Range checks see an argument's text
 * before it is converted. The window size stays text until parsing is done and is split here, and
 * its failure takes the same error path as CLI11's own.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <regex>

namespace hb {
namespace {

// A check that the whole text is a number in the option's range; CLI11's own
// range check prints the type's whole range, this one says what is wanted.
// `above` makes the lower end open ("greater than 0"), so "inf", "nan" and
// 1e300 are refused along with every other value out of range.
CLI::Validator NumberCheck(const char* name, bool wholeNumber, bool above, double min, double max) {
  // Built once and captured by value, because the validator runs after this function has returned.
  const std::string expected =
      wholeNumber ? fmt::format("a whole number from {} to {}", min, max)
                  : fmt::format("a number {} {} and at most {}", above ? "greater than" : "of at least", min, max);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        // A text with no number, or one too large for the type, makes the conversion throw; the
        // empty handler lets both fall through to the message below.
        try {
          size_t used = 0;
          // `used` counts the characters read. As a whole number, "2.5" stops at the point, so 1
          // of 3 is used and the text is refused; "1e3" passes only where fractions are allowed.
          const double value = wholeNumber ? static_cast<double>(std::stoll(text, &used)) : std::stod(text, &used);
          const bool low = above ? value > min : value >= min;
          // An empty result tells CLI11 that the text is accepted; a non-empty one is the error.
          if (used == text.size() && low && value <= max) return {};
        } catch (const std::exception&) {
        }
        return "expected " + expected + ", got '" + text + "'";
      },
      name);
}

// Run lengths in game seconds: at most about eleven days of play.
CLI::Validator Seconds() { return NumberCheck("0<S<=1000000", false, true, 0, 1e6); }

// Frame counts: the same eleven days at 100 frames a second.
CLI::Validator FrameCount() { return NumberCheck("1<=N<=100000000", true, false, 1, 1e8); }

// Mission numbers and counts.
CLI::Validator WholeNumberFromOne() { return NumberCheck("1<=N<=1000000", true, false, 1, 1e6); }

// The full range of the 32-bit seed field, so a value that passes also fits.
CLI::Validator Seed() { return NumberCheck("0<=N<=4294967295", true, false, 0, 4294967295.0); }

CLI::Validator GraphicsLevel() { return NumberCheck("0..4", true, false, 0, 4); }

// Reads "WxH" (for example 540x960) into the two sizes.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // At most five digits a side keeps std::stoi from overflowing. The pattern still lets through
  // 99x960 and 99999x960, which the range test below refuses.
  static const std::regex pattern(R"(([0-9]{2,5})x([0-9]{2,5}))");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return false;
  width = std::stoi(match[1]);
  height = std::stoi(match[2]);
  // Both sizes are already written when this returns false, so the caller must drop them.
  return width >= 100 && height >= 100 && width <= 16384 && height <= 16384;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  LaunchOptions options;
  std::string window;
  CLI::App app{"Hushblade, a one-thumb stealth-action game", "hushblade"};
  app.add_flag("--headless", options.headless, "Run without a window or sound, on a fixed time step");
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the save (player.zorb), the settings, the analytics and attribution event files and "
                 "the screenshots; default $XDG_DATA_HOME/hushblade, else ~/.local/share/hushblade")
      ->type_name("DIR");
  // The optional field stays empty unless the option is given, which is how the frame loop tells
  // "no limit" from a limit.
  app.add_option("--seconds", options.seconds, "Stop after this many game seconds")->type_name("S")->check(Seconds());
  app.add_option("--frames", options.frames, "Stop after this many frames")->type_name("N")->check(FrameCount());
  app.add_option("--seed", options.seed, "Seed of the random source")->type_name("N")->check(Seed());
  app.add_flag("--dev", options.dev, "Enable the developer keys");
  app.add_option("--window", window, "Window size in screen points, e.g. 540x960")->type_name("WxH");
  app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_option("--scene", options.scene, "Start in this scene (e.g. Gallery)")->type_name("NAME");
  app.add_option("--script", options.script, "Play the timed inputs of a JSON file")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--record-input", options.recordInput, "Write every input the game receives, by frame, to a file")
      ->type_name("FILE");
  // The pointer is kept so that the rules can be added last: CLI11 looks up an option named in
  // needs() or excludes() at once, and throws if it is not registered yet.
  CLI::Option* replay =
      app.add_option("--replay", options.replay, "Play a recorded run's inputs back, headless, to its last frame")
          ->type_name("FILE")
          ->check(CLI::ExistingFile);
  app.add_option("--ads", options.ads, "House ads: always ready, never filled, or a flaky mix")
      ->check(CLI::IsMember({"ready", "never", "flaky"}));
  app.add_flag("--offline", options.offline, "The device reports no network");
  app.add_option("--remote-config", options.remoteConfig, "Fetch remote configuration from this JSON file")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_flag("--mute", options.mute, "No sound");
  CLI::Option* autoplay =
      app.add_flag("--autoplay", options.autoplay, "A bot plays the missions through the on-screen joystick");
  app.add_option("--level", options.level, "Start at this mission (the first-launch intro counts as played)")
      ->type_name("N")
      ->check(WholeNumberFromOne());
  app.add_option("--missions", options.missions, "With --autoplay: stop after winning this many missions")
      ->type_name("K")
      ->check(WholeNumberFromOne())
      ->needs(autoplay);
  app.add_option("--stall-seconds", options.stallSeconds,
                 "With --autoplay: game seconds without progress after which the bot gives up")
      ->type_name("S")
      ->check(Seconds())
      ->needs(autoplay);
  CLI::Option* stageFile =
      app.add_option("--stage-file", options.stageFile, "Play this stage template alone, for its author")
          ->type_name("FILE")
          ->check(CLI::ExistingFile)
          ->excludes(autoplay)
          ->excludes("--scene");
  app.add_flag("--watch", options.watch, "With --stage-file: reload the stage whenever the file changes")
      ->needs(stageFile);
  app.add_flag("--recording", options.recording, "Hide the joystick graphic (for capturing footage)");
  app.add_option("--graphics-level", options.graphicsLevel,
                 "Graphics level from 0 (lowest) to 4, instead of the one the device's class gives")
      ->type_name("0..4")
      ->check(GraphicsLevel());
  app.add_flag("--stats", options.stats,
               "Print frame-time percentiles (update, draw, present), frames over budget and peak memory at exit");
  // Both would drive the same pointer.
  autoplay->excludes("--script");
  // A replay drives the pointer itself, steps the recorded frames and ends at the recorded run's last one.
  replay->needs("--headless")->excludes(autoplay)->excludes("--script")->excludes("--frames")->excludes("--seconds");
  try {
    app.parse(argc, argv);
    if (!window.empty() && !ParseWindowSize(window, options.windowWidth, options.windowHeight))
      throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT between 100 and 16384, got '" + window + "'");
    // True even for --window 540x960, the default size: this flag, not the numbers, makes the
    // window setup ignore the stored size.
    options.windowSizeGiven = !window.empty();
  } catch (const CLI::ParseError& error) {
    // --help arrives here too, as a ParseError; exit() prints the help or the reason and returns
    // the code, 0 for help.
    return {std::nullopt, app.exit(error)};
  }
  return {options, 0};
}

}  // namespace hb
