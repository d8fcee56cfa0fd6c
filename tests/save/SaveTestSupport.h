/*
 * Gives the save tests a private data folder, raw file access and a way to compose a player file
 * byte by byte. The record helpers append to one StreamBuilder, so the order of the calls is the
 * order of the bytes: header and library, then the class header, then the member values, with the
 * list and array records where the test wants them. FileMembers drives the names, type codes and
 * values alike, which keeps those three parts aligned. Object ids passed by the test tie list
 * records to their arrays.
 */
#pragma once

#include "engine/core/DataFolder.h"
#include "game/core/PlayerDataManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hb::test {

using Bytes = std::vector<uint8_t>;

// A fresh data folder for one test, removed afterwards; the held record is
// dropped on both ends so no test sees another's.
class TempDataFolder {
 public:
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hushblade-save-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and `pattern` holds the real folder name afterwards. ADD_FAILURE is used because a fatal
    // assertion cannot return from a constructor.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    path_ = pattern;
    DataFolder::Override(path_);
    PlayerDataManager::playerData.reset();
  }
  ~TempDataFolder() {
    PlayerDataManager::playerData.reset();
    DataFolder::Override({});
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder in its own destructor while the first object still uses it.
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path SaveFile() const { return path_ / "player.zorb"; }

 private:
  std::filesystem::path path_;
};

// The streambuf iterators read unformatted, so bytes that look like white space are kept. A file
// that cannot be opened gives an empty vector.
inline Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation drops whatever the file held, and the stream is closed on return, so a read right
// after sees the full content.
inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds [MS-NRBF] content by hand, independently of the game's writer.
class StreamBuilder {
 public:
  StreamBuilder& Raw(std::initializer_list<int> bytes) {
    for (int b : bytes) bytes_.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  // Little-endian, lowest byte first: 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF. Going
  // through uint32_t keeps the sign bit from being smeared by the shifts.
  StreamBuilder& I32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return Raw({int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF), int(bits >> 24)});
  }
  StreamBuilder& Str(std::string_view text) {
    // The length in 7-bit groups; our texts are all shorter than 16384 bytes.
    if (text.size() < 0x80)
      Raw({int(text.size())});
    else
      Raw({int(text.size() & 0x7F) | 0x80, int(text.size() >> 7)});
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Moves the bytes out, so it is the last call on a builder.
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

// The record's members in file order, as written down for the file format.
enum class Kind { Int32, Boolean, List };
// The 25 entries must match the member count that PlayerClassHeader writes as a literal; adding a
// member means changing both.
inline const std::vector<std::pair<std::string_view, Kind>>& FileMembers() {
  static const std::vector<std::pair<std::string_view, Kind>> members = {
      {"version", Kind::Int32},
      {"introComplete", Kind::Boolean},
      {"tutStageCompleted", Kind::Int32},
      {"level", Kind::Int32},
      {"stage", Kind::Int32},
      {"cash", Kind::Int32},
      {"diamond", Kind::Int32},
      {"musicOn", Kind::Boolean},
      {"soundOn", Kind::Boolean},
      {"vibrationOn", Kind::Boolean},
      {"goodEmblems", Kind::Int32},
      {"evilEmblems", Kind::Int32},
      {"levelTotalKilled", Kind::Int32},
      {"levelTotalSpared", Kind::Int32},
      {"affinityPoint", Kind::Int32},
      {"equippedSkin", Kind::Int32},
      {"skinsUnlockFlags", Kind::List},
      {"vehiclesUnlocked", Kind::List},
      {"chosenVehicle", Kind::Int32},
      {"alreadyRevived", Kind::Boolean},
      {"redirectToShop", Kind::Boolean},
      {"retriesUsed", Kind::Int32},
      {"isInCreativeMode", Kind::Boolean},
      {"rwViewCount", Kind::Int32},
      {"fsViewCount", Kind::Int32},
  };
  return members;
}

// Serves both as the declared type of the list members and as the class name in the list's own
// record, so the two spellings cannot drift apart.
inline constexpr std::string_view kListClass =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Header (root 1) and the library record (id 2).
inline void HeaderAndLibrary(StreamBuilder& b) {
  // Root id 1 is the object id that PlayerClassHeader gives the player record, and library id 2 is
  // what that record refers to in its last field.
  b.Raw({0x00}).I32(1).I32(-1).I32(1).I32(0);
  b.Raw({0x0C}).I32(2).Str(kLibrary);
}

// ClassWithMembersAndTypes for PlayerData, object 1, library 2.
inline void PlayerClassHeader(StreamBuilder& b) {
  b.Raw({0x05}).I32(1).Str("PlayerData").I32(25);
  // The format wants three separate runs: all names, then all type codes, then the extra type
  // details. A single loop writing all three per member would give an unreadable stream.
  for (const auto& [name, kind] : FileMembers()) b.Str(name);
  for (const auto& [name, kind] : FileMembers()) b.Raw({kind == Kind::List ? 3 : 0});
  for (const auto& [name, kind] : FileMembers()) {
    // A system class (code 3) is detailed by its class name, a primitive (code 0) by one byte: 8
    // for Int32, 1 for Boolean.
    if (kind == Kind::List)
      b.Str(kListClass);
    else
      b.Raw({kind == Kind::Int32 ? 8 : 1});
  }
  b.I32(2);
}

// The values of a default record; the lists as the given member values.
inline void DefaultPlayerValues(StreamBuilder& b, const std::function<void(StreamBuilder&, std::string_view)>& list) {
  for (const auto& [name, kind] : FileMembers()) {
    if (kind == Kind::List)
      list(b, name);
    else if (kind == Kind::Boolean)
      b.Raw({name == "musicOn" || name == "soundOn" || name == "vibrationOn" ? 1 : 0});
    else
      b.I32(name == "level" || name == "stage" ? 1 : 0);
  }
}

// SystemClassWithMembersAndTypes of the Boolean list, values _items ref, _size, _version.
inline void ListClassRecord(StreamBuilder& b, int32_t id, int32_t arrayId, int32_t size, int32_t version) {
  b.Raw({0x04}).I32(id).Str(kListClass).I32(3).Str("_items").Str("_size").Str("_version");
  // Type codes first (7 is a primitive array, 0 a primitive), then their details: Boolean
  // elements, Int32, Int32.
  b.Raw({7, 0, 0}).Raw({1, 8, 8});
  // The array is only referenced here, so a BoolArrayRecord with the same id has to be in the
  // stream too. `size` is independent of the array's length, which lets a test describe a list
  // with spare capacity.
  b.Raw({0x09}).I32(arrayId).I32(size).I32(version);
}

inline void ListWithIdRecord(StreamBuilder& b, int32_t id, int32_t metadataId, int32_t arrayId, int32_t size,
                             int32_t version) {
  // Names and types are taken from the earlier record whose id is `metadataId`, so a
  // ListClassRecord with that id must have been written before this one.
  b.Raw({0x01}).I32(id).I32(metadataId);
  b.Raw({0x09}).I32(arrayId).I32(size).I32(version);
}

inline void BoolArrayRecord(StreamBuilder& b, int32_t id, std::initializer_list<int> flags) {
  // The count is the array's length, that is the list's capacity, and not the number of flags in
  // use.
  b.Raw({0x0F}).I32(id).I32(static_cast<int32_t>(flags.size())).Raw({1}).Raw(flags);
}

}  // namespace hb::test

namespace hb::test {

// The record's skin list, which game code reaches only through the skin calls.
inline std::optional<BoolList> SkinList(const PlayerData& data) {
  std::optional<BoolList> skins;
  PlayerData::VisitMembers(data, [&](std::string_view, const auto& field) {
    // The member is picked by its type, not its name. The test is `if constexpr` because assigning
    // an integer or boolean member to `skins` would not compile. The result stays empty when the
    // record holds no list.
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::optional<BoolList>>) skins = field;
  });
  return skins;
}

}  // namespace hb::test
