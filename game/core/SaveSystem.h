#pragma once

#include "game/core/NrbfStream.h"
#include "game/core/PlayerData.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// The fixed texts every save file repeats; the reader compares them exactly.
// The library record names the assembly that holds PlayerData, so that a .NET
// reader binds the record to its type; the skin and vehicle lists are the core
// library's generic Boolean list.
inline constexpr std::string_view kPlayerDataLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kBoolListClassName =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kPlayerDataClassName = "PlayerData";

// Reads and writes the player record: the file "player.zorb" in the data
// folder, one [MS-NRBF] stream (see docs/save-format.md). No state.
class SaveSystem {
 public:
  // DataFolder::Path() / "player.zorb".
  static std::filesystem::path SavePath();

  // Replaces the save file with `data`, atomically: the old file stays whole
  // unless the new one is completely on disk. Returns false when the file
  // system refuses, or when this run found a save file it could not read (it
  // is never saved over). A failure is logged once per reason and told to the
  // player once a run (PlayerNotices).
  static bool SavePlayer(const PlayerData& data);

  // The record in the save file, or a new record:
  // - a missing file logs "Save file not found in <path>";
  // - a file read whole that does not decode is damaged: it is moved aside to
  //   "player.zorb.bad" ("player.zorb.bad.2", ".3" ... when older ones are
  //   there, none is replaced), logged as an error and told to the player;
  // - a file that cannot be opened or read (no permission, an I/O error) is
  //   left where it is, logged and told to the player, and SavePlayer refuses
  //   to write over it for the rest of the run, so a passing fault of the disk
  //   never costs the player his progress.
  // A temporary file left by a save that was cut short is removed.
  static PlayerData LoadPlayer();

  // The codec and file access behind the two calls above, for the save tool
  // and the fuzzer.
  static std::vector<uint8_t> EncodePlayer(const PlayerData& data);
  // Throws SaveFormatError saying what is wrong (and where) for anything but a
  // complete, well-formed player record.
  static PlayerData DecodePlayer(std::span<const uint8_t> bytes);
  // Throws std::system_error when the file cannot be read, SaveFormatError when
  // its content is not a player record.
  static PlayerData ReadPlayerFile(const std::filesystem::path& file);
  // Writes "<file>.tmp", flushes it to disk and renames it over `file`. Throws
  // std::system_error naming the file on failure, leaving `file` as it was.
  static void WritePlayerFile(const std::filesystem::path& file, const PlayerData& data);

 private:
  // The reason the save file of this run could not be read; empty when it was
  // read, or was not there. While set, nothing is saved over it.
  static inline std::string unreadableSave_;
  // The reason of the latest failed save, empty after a good one: a disk that
  // stays full is logged once, not at every save.
  static inline std::string lastSaveFailure_;
};

}  // namespace hb
