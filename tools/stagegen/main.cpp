// hushblade-stagegen: prepares, checks and draws the stage templates.
#include "engine/core/Log.h"
#include "tools/stagegen/Commands.h"

#include <CLI/CLI.hpp>

#include <iostream>

// Each option is bound to a local that parsing fills in. The command that was chosen then gets
// those locals, and its return value becomes the exit code.
int main(int argc, char** argv) {
  using namespace hb::stagegen;
  CLI::App app{"Prepares, checks and draws the stage templates of assets/stages."};
  // Zero subcommands must be allowed, or a bare --check would be refused. The limit of one means
  // at most one of the tests after parsing can match.
  app.require_subcommand(0, 1);

  std::vector<std::string> checkPaths;
  app.add_option("--check", checkPaths, "List the templates whose generated content is stale (as regen --check)")
      ->expected(1, -1);

  std::vector<std::string> regenPaths;
  bool regenCheck = false;
  CLI::App* regen = app.add_subcommand("regen", "Regenerate trees, border walls and bridge end walls, and write back");
  regen->add_option("templates", regenPaths, "Template files or folders")->required();
  regen->add_flag("--check", regenCheck, "Write nothing; list the stale templates and fail if there are any");

  std::vector<std::string> validatePaths;
  std::string missions;
  CLI::App* validate = app.add_subcommand("validate", "Check templates (and the mission designs) for mistakes");
  validate->add_option("templates", validatePaths, "Template files or folders")->required();
  validate->add_option("--missions", missions, "Mission designs file (default: missions.json beside a folder argument)")
      ->check(CLI::ExistingFile);

  std::string mapTemplate, mapOutput;
  // Shared by map and fairness, which cannot run together. Without --scale it stays 16, so 10
  // world units span 160 pixels.
  float scale = 16;
  CLI::App* map = app.add_subcommand("map", "Draw a top-down picture of a stage template");
  map->add_option("template", mapTemplate, "Stage template file")->required();
  map->add_option("output", mapOutput, "PNG file to write")->required();
  map->add_option("--scale", scale, "Pixels per world unit")->check(CLI::Range(2.0f, 64.0f));

  std::vector<std::string> fairnessPaths;
  std::string fairnessMaps;
  CLI::App* fairness =
      app.add_subcommand("fairness", "Prove every stage can be crossed unseen, timing the way against the watchers");
  fairness->add_option("templates", fairnessPaths, "Template files or folders")->required();
  fairness->add_option("--maps", fairnessMaps, "Folder to draw each stage's map with its unseen way into")
      ->check(CLI::ExistingDirectory);
  fairness->add_option("--scale", scale, "Pixels per world unit of the maps")->check(CLI::Range(2.0f, 64.0f));

  // The engine's progress lines (mesh builds) would drown the report; failures
  // are caught and reported with the file they belong to.
  hb::Log::SetConsoleEnabled(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help, with code 0. exit() prints the help or the error, and any
    // other code, such as 106 for a missing required argument, becomes kExitFailed.
    const int code = app.exit(error);
    return code == 0 ? kExitOk : kExitFailed;
  }

  // The dereference matters: it asks whether the subcommand was parsed, while the pointer itself
  // is set either way.
  if (*regen) return Regen(regenPaths, regenCheck, std::cout, std::cerr);
  if (*validate) return Validate(validatePaths, missions, std::cout, std::cerr);
  if (*fairness) return Fairness(fairnessPaths, fairnessMaps, scale, std::cout, std::cerr);
  if (*map) return Map(mapTemplate, mapOutput, scale, std::cout, std::cerr);
  // Tested last, so a subcommand given along with --check wins. The fixed true selects the same
  // mode as regen --check.
  if (!checkPaths.empty()) return Regen(checkPaths, true, std::cout, std::cerr);
  // Reached with neither a subcommand nor --check. A bare call counts as a failure, so a script
  // that lost its arguments does not pass.
  std::cerr << app.help();
  return kExitFailed;
}
