#pragma once

#include "game/core/NrbfStream.h"
#include "game/core/PlayerData.h"

#include <cstdint>
#include <filesystem>
#include <span>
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
  // unless the new one is completely on disk. Returns false, after logging an
  // error naming the file and the reason, when the file system refuses.
  static bool SavePlayer(const PlayerData& data);

  // The record in the save file. A missing file logs "Save file not found in
  // <path>" and gives a new record. A file that cannot be read or decoded is
  // logged as an error, moved aside to "player.zorb.bad" and a new record is
  // returned, so the next save does not overwrite it.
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
};

}  // namespace hb
