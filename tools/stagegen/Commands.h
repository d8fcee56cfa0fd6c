#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace hb::stagegen {

// Exit codes: 0 all good, 1 something to fix was found (stale, invalid), 2 the
// command could not run (unreadable file, bad arguments).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFound = 1;
inline constexpr int kExitFailed = 2;

// The template files named by the arguments: files as given, folders by their
// *.json files in name order.
std::vector<std::filesystem::path> CollectTemplateFiles(const std::vector<std::string>& paths, std::ostream& err,
                                                        bool& ok);

// Regenerates the trees, border walls and bridge end walls of each template and
// writes it back in the canonical layout; with `checkOnly`, writes nothing and
// lists every template whose stored content differs from what regen would write.
int Regen(const std::vector<std::string>& paths, bool checkOnly, std::ostream& out, std::ostream& err);

// Validates each template, and the mission designs against them when a missions
// file is given (or found beside a folder argument as ../missions.json).
int Validate(const std::vector<std::string>& paths, const std::string& missionsFile, std::ostream& out,
             std::ostream& err);

// Proves each stage template fair: finds the earliest way from the entry to
// the exit (by the girl in a rescue stage) that no view cone sees, timed
// against the watchers' patrols, and prints its length, time, closest
// approach to a cone and longest wait. With `mapsFolder`, also draws each
// stage's map with the way on it as <name>.png there. The bridge is skipped.
int Fairness(const std::vector<std::string>& paths, const std::string& mapsFolder, float pixelsPerUnit,
             std::ostream& out, std::ostream& err);

// Draws the top-down picture of one stage template, with its unseen way.
int Map(const std::string& templateFile, const std::string& pngFile, float pixelsPerUnit, std::ostream& out,
        std::ostream& err);

}  // namespace hb::stagegen
