#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace hb {
namespace {

// CLI11's own range check prints the whole double range; this one says what is wanted.
CLI::Validator PositiveNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        try {
          size_t used = 0;
          const double value = std::stod(text, &used);
          if (used == text.size() && value > 0) return {};
        } catch (const std::exception&) {
        }
        return "expected a positive number, got '" + text + "'";
      },
      "POSITIVE");
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  LaunchOptions options;
  CLI::App app{"Hushblade, a one-thumb stealth-action game", "hushblade"};
  app.add_flag("--headless", options.headless, "Run without a window or sound, on a fixed time step");
  app.add_option("--data-dir", options.dataDir, "Folder for the save file, settings and logs")->type_name("DIR");
  app.add_option("--seconds", options.seconds, "Headless: stop after this many game seconds")
      ->type_name("S")
      ->check(PositiveNumber());
  app.add_option("--frames", options.frames, "Headless: stop after this many frames")
      ->type_name("N")
      ->check(PositiveNumber());
  app.add_option("--seed", options.seed, "Seed of the random source")->type_name("N");
  app.add_flag("--dev", options.dev, "Enable the developer keys");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return {std::nullopt, app.exit(error)};
  }
  return {options, 0};
}

}  // namespace hb
