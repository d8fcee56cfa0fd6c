#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Whole-file access for the files of the data folder (the save, the settings,
// the kept navigation meshes): a file is read in one go and replaced
// atomically, so a crash or a full disk in the middle of a write leaves the old
// file whole.
namespace hb {

// `file` with `suffix` appended to its name ("player.zorb" -> "player.zorb.bad").
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

// The file's bytes. Throws std::system_error naming the file when it cannot be
// opened or read.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file);

// Writes "<file>.tmp", flushes it to disk and renames it over `file`. Throws
// std::system_error naming the file on failure, leaving `file` as it was.
void WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);

// A file of the data folder that was read and cannot be used is moved to
// "<file>.bad" — or "<file>.bad.2", ".3", ... when older ones are there, none
// is ever replaced — so the next write does not overwrite what the player may
// still mend by hand, and an error names it, the reason and what the game
// does `instead`: "<what> <file> cannot be loaded (<reason>); moved it to
// <aside>; <instead>". Returns where it went, or nothing when it could not
// be moved (also logged).
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file, std::string_view what,
                                                         std::string_view reason, std::string_view instead);

}  // namespace hb
