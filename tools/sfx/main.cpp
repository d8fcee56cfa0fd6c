// hushblade-sfx: synthesises every sound clip of the game as a WAV file.
#include "tools/sfx/Clips.h"
#include "tools/sfx/Synth.h"
#include "tools/sfx/WavFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>

// Builds the whole recipe list, checks the --only names against it and only then touches the disk,
// so a misspelt name writes nothing. Returns 2 for an unknown clip name and 1 when the folder or a
// clip fails; clips written before a failure stay.
int main(int argc, char** argv) {
  using namespace hb::sfx;
  CLI::App app{
      "Synthesises the game's sound clips (16-bit mono WAV, 22050 Hz). The same build always writes the same bytes."};
  std::string outDir;
  app.add_option("out_dir", outDir, "Folder to write the clips to (created if missing)")->required();
  std::vector<std::string> only;
  app.add_option("--only", only, "Write just these clips (file names as listed by --list)");
  bool list = false;
  app.add_flag("--list", list, "List the clip file names and write nothing");
  // The macro returns from main itself on --help or a parse error, so the code below can rely on
  // out_dir being set.
  CLI11_PARSE(app, argc, argv);

  std::vector<ClipRecipe> recipes = EffectRecipes();
  for (ClipRecipe& music : MusicRecipes()) recipes.push_back(std::move(music));
  if (list) {
    for (const ClipRecipe& recipe : recipes) std::cout << recipe.fileName << '\n';
    return 0;
  }
  for (const std::string& name : only) {
    const bool known =
        std::any_of(recipes.begin(), recipes.end(), [&](const ClipRecipe& r) { return r.fileName == name; });
    if (!known) {
      std::cerr << "hushblade-sfx: --only: no clip named '" << name << "' (see --list)\n";
      return 2;
    }
  }

  try {
    std::filesystem::create_directories(outDir);
    for (const ClipRecipe& recipe : recipes) {
      // Without --only each recipe passes. Otherwise clips come out in recipe order, and a name
      // given twice is still written once.
      if (!only.empty() && std::find(only.begin(), only.end(), recipe.fileName) == only.end()) continue;
      WriteWav(std::filesystem::path(outDir) / recipe.fileName, recipe.make(), kSampleRate);
    }
  } catch (const std::exception& error) {
    std::cerr << "hushblade-sfx: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
