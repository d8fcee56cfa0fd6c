/*
 * Checks the binary save format from both sides: what SaveSystem writes for a record, and what it
 * accepts, refuses or sets aside when reading. Expected files are put together by hand with
 * StreamBuilder, while the damaged ones start as a freshly encoded default record that is then
 * changed, often at an offset found by searching for a byte pattern. Object ids tie the records
 * together: the player points at its two lists and each list at a backing array, which is why many
 * cases turn on a single id. The last tests cover saves that cannot be written.
 */
#include "game/core/SaveSystem.h"

#include "engine/core/Log.h"
#include "save/SaveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace hb {
namespace {

using test::Bytes;
using test::StreamBuilder;

class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() { Log::SetConsoleEnabled(false); }
  ~SaveFileTest() override { Log::SetConsoleEnabled(true); }

  test::TempDataFolder folder;
  LogCapture log;
};

// Offset of the nth occurrence of `needle`; fails the test when there is none.
size_t Find(const Bytes& bytes, const Bytes& needle, int nth = 0) {
  // Moves on by one byte after a match, so overlapping matches count too, and nth starts at 0.
  // Without a match it records the failure and returns 0, so the caller carries on from the start
  // of the file.
  auto at = bytes.begin();
  for (int i = 0;; ++i) {
    at = std::search(at, bytes.end(), needle.begin(), needle.end());
    if (at == bytes.end()) {
      ADD_FAILURE() << "pattern not found";
      return 0;
    }
    if (i == nth) return static_cast<size_t>(at - bytes.begin());
    ++at;
  }
}
size_t Find(const Bytes& bytes, std::string_view text, int nth = 0) {
  return Find(bytes, Bytes(text.begin(), text.end()), nth);
}

// Overwrites four bytes in place, low byte first, so the file keeps its length: -4 becomes FC FF
// FF FF. The cast to uint32_t makes the shifts work on plain bits, whatever the sign. offset + 3
// must lie inside the buffer, since operator[] does not check.
void PutI32(Bytes& bytes, size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Replaces `erase` bytes with `insert`, which may be of another length, so what follows can move.
// Putting 0x0A in place of a five-byte reference shortens the file by 4.
void Splice(Bytes& bytes, size_t offset, size_t erase, const Bytes& insert) {
  bytes.erase(bytes.begin() + offset, bytes.begin() + offset + erase);
  bytes.insert(bytes.begin() + offset, insert.begin(), insert.end());
}

// Passes only when a SaveFormatError is thrown and its text contains `expected`. An exception of
// another type leaves the helper and fails the test, so a wrong kind of error is not mistaken for
// the right one.
void ExpectDecodeError(const Bytes& bytes, std::string_view expected) {
  try {
    SaveSystem::DecodePlayer(bytes);
    ADD_FAILURE() << "decoded";
  } catch (const SaveFormatError& e) {
    EXPECT_NE(std::string_view(e.what()).find(expected), std::string_view::npos) << e.what();
  }
}

Bytes DefaultFile() { return SaveSystem::EncodePlayer(PlayerData()); }

TEST_F(SaveFileTest, FirstLaunchGivesDefaultsAndLogsThePathEachTime) {
  const std::string line = "Save file not found in " + folder.SaveFile().string();
  EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData());
  EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, line);
  EXPECT_EQ(log.Lines()[1].text, line);
  EXPECT_FALSE(std::filesystem::exists(folder.SaveFile())) << "loading writes nothing";
}

TEST_F(SaveFileTest, EveryMemberSurvivesASaveAndLoad) {
  const PlayerData fresh;
  ASSERT_TRUE(SaveSystem::SavePlayer(fresh));
  const PlayerData loadedFresh = SaveSystem::LoadPlayer();
  EXPECT_EQ(loadedFresh, fresh);
  EXPECT_EQ(test::SkinList(loadedFresh)->Count(), 9);
  EXPECT_EQ(loadedFresh.vehiclesUnlocked.Count(), 6);

  PlayerData data;
  data.version = 3;
  data.introComplete = true;
  data.tutStageCompleted = 4;
  data.level = 12;
  data.stage = 3;
  data.SetCash(123456);
  data.SetDiamond(-7);
  data.musicOn = false;
  data.soundOn = false;
  data.vibrationOn = false;
  data.goodEmblems = 5;
  data.evilEmblems = 6;
  data.levelTotalKilled = 7;
  data.levelTotalSpared = 8;
  data.affinityPoint = 9;
  data.equippedSkin = 4;
  data.UnlockSkin(4);
  data.vehiclesUnlocked.Set(2, true);
  data.chosenVehicle = 2;
  data.alreadyRevived = true;
  data.redirectToShop = true;
  data.retriesUsed = 2;
  data.isInCreativeMode = true;
  data.rwViewCount = std::numeric_limits<int32_t>::max();
  data.fsViewCount = std::numeric_limits<int32_t>::min();

  // Guards this test: every member must differ from a new record's.
  std::vector<std::string_view> unchanged;
  // The nested visits pair every member with every member of the fresh record. The type test keeps
  // unlike types from being compared, and the name then picks the matching one. A member added to
  // PlayerData but left at its default above turns up in `unchanged`.
  PlayerData::VisitMembers(data, [&](std::string_view name, const auto& field) {
    PlayerData::VisitMembers(fresh, [&](std::string_view freshName, const auto& freshField) {
      if constexpr (std::is_same_v<decltype(field), decltype(freshField)>)
        if (name == freshName && field == freshField) unchanged.push_back(name);
    });
  });
  EXPECT_TRUE(unchanged.empty()) << unchanged.size() << " members left at their defaults";

  ASSERT_TRUE(SaveSystem::SavePlayer(data));
  EXPECT_EQ(SaveSystem::LoadPlayer(), data);
  EXPECT_FALSE(log.Contains("not found"));
}

TEST_F(SaveFileTest, GrownSkinListKeepsItsCountOverTheLongerBackingArray) {
  PlayerData data;
  data.UnlockSkin(11);
  ASSERT_TRUE(SaveSystem::SavePlayer(data));

  const Bytes file = test::ReadBytes(folder.SaveFile());
  // An array record opens with 0x0F and its id, here 5, and the length follows at offset 5.
  // Unlocking skin 11 takes the list from 9 to 12 entries and its capacity from 9 to 18, and the
  // file stores all 18.
  const size_t array = Find(file, Bytes{0x0F, 5, 0, 0, 0});
  EXPECT_EQ(file[array + 5], 18) << "the backing array is the doubled capacity";

  PlayerData loaded = SaveSystem::LoadPlayer();
  ASSERT_EQ(test::SkinList(loaded)->Count(), 12);
  EXPECT_FALSE(loaded.isSkinUnlocked(9));
  EXPECT_FALSE(loaded.isSkinUnlocked(10));
  EXPECT_TRUE(loaded.isSkinUnlocked(11));
  EXPECT_EQ(test::SkinList(loaded)->Count(), 12) << "reading inside the list does not grow it";
  EXPECT_EQ(loaded, data);
}

// Written down byte by byte from the record layout, not from our writer.
TEST_F(SaveFileTest, DefaultFileMatchesTheLayoutByteForByte) {
  const Bytes file = DefaultFile();
  // Some damage cases reuse offsets from this opening: the root id is at 1, the major version at 9
  // and the length of the library name at 22, behind the library record that starts at 17. 0x46 is
  // a length of 70.
  const Bytes opening = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x00, 0x00, 0x00, 0x46, 'A',  's',  's'};
  ASSERT_GE(file.size(), opening.size());
  EXPECT_EQ(Bytes(file.begin(), file.begin() + opening.size()), opening);
  const Bytes listName = {0x80, 0x01, 'S', 'y', 's', 't', 'e', 'm', '.'};
  EXPECT_EQ(Find(file, listName), Find(file, "System.Collections") - 2) << "128 is written as 0x80 0x01";

  StreamBuilder b;
  test::HeaderAndLibrary(b);
  test::PlayerClassHeader(b);
  test::DefaultPlayerValues(
      b, [](StreamBuilder& s, std::string_view name) { s.Raw({0x09}).I32(name == "skinsUnlockFlags" ? 3 : 4); });
  // Ids are 1 for the player, 2 for the library, 3 and 4 for the two lists, 5 and 6 for their
  // arrays. The first list carries the class description; the second only names id 3 as the place
  // to find it.
  test::ListClassRecord(b, 3, 5, 9, 0);
  test::ListWithIdRecord(b, 4, 3, 6, 6, 0);
  test::BoolArrayRecord(b, 5, {1, 0, 0, 0, 0, 0, 0, 0, 0});
  test::BoolArrayRecord(b, 6, {1, 0, 0, 0, 0, 0});
  b.Raw({0x0B});
  const Bytes expected = b.Take();
  ASSERT_EQ(file.size(), expected.size());
  for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(file[i], expected[i]) << "first difference at byte " << i;
}

// Layouts another writer of the format may produce for the same record.
TEST_F(SaveFileTest, OtherValidRecordOrdersReadTheSame) {
  auto withLists = [](const std::function<void(StreamBuilder&, std::string_view)>& lists,
                      const std::function<void(StreamBuilder&)>& rest) {
    StreamBuilder b;
    test::HeaderAndLibrary(b);
    test::PlayerClassHeader(b);
    test::DefaultPlayerValues(b, lists);
    rest(b);
    b.Raw({0x0B});
    return b.Take();
  };
  auto references = [](StreamBuilder& b, std::string_view name) {
    b.Raw({0x09}).I32(name == "skinsUnlockFlags" ? 3 : 4);
  };

  // Arrays first, the vehicle list with its own class record, the skin list
  // pointing at it, a foreign library in between and spare room in both arrays.
  const Bytes reordered = withLists(references, [](StreamBuilder& b) {
    test::BoolArrayRecord(b, 5, {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    test::ListClassRecord(b, 4, 6, 3, 7);
    b.Raw({0x0C}).I32(9).Str("Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    test::ListWithIdRecord(b, 3, 4, 5, 5, 2);
    test::BoolArrayRecord(b, 6, {1, 0, 1, 0});
  });
  PlayerData data = SaveSystem::DecodePlayer(reordered);
  // Only the first _size entries count, and the array length becomes the capacity: list 3 takes 5
  // of 16 values, list 4 takes 3 of 4. The last arguments, 7 here and 2 below, are the versions.
  EXPECT_EQ(data.vehiclesUnlocked, BoolList::FromStored({true, false, true}, 4, 7));
  EXPECT_EQ(test::SkinList(data), BoolList::FromStored({true, true, false, false, true}, 16, 2));
  EXPECT_TRUE(data.isSkinUnlocked(4));
  EXPECT_FALSE(data.isSkinUnlocked(7)) << "padded past the five stored entries";
  EXPECT_EQ(data.level, 1);
  EXPECT_TRUE(data.musicOn);

  // The lists written inline where the references would be.
  const Bytes inlined = withLists(
      [](StreamBuilder& b, std::string_view name) {
        if (name == "skinsUnlockFlags") {
          b.Raw({0x04}).I32(3).Str(test::kListClass).I32(3).Str("_items").Str("_size").Str("_version");
          b.Raw({7, 0, 0}).Raw({1, 8, 8});
          test::BoolArrayRecord(b, 5, {0, 1});
          b.I32(2).I32(0);
        } else {
          // Reuses the class description of list 3, written inline above, and refers to array 6,
          // which only comes after the player record. The closing 1 and 0 are its size and
          // version.
          b.Raw({0x01}).I32(4).I32(3).Raw({0x09}).I32(6).I32(1).I32(0);
        }
      },
      [](StreamBuilder& b) { test::BoolArrayRecord(b, 6, {1}); });
  data = SaveSystem::DecodePlayer(inlined);
  EXPECT_EQ(test::SkinList(data), BoolList::FromStored({false, true}, 2, 0));
  EXPECT_EQ(data.vehiclesUnlocked, BoolList::FromStored({true}, 1, 0));
}

TEST_F(SaveFileTest, NullSkinListIsAbsentAndRecreatedOnUse) {
  StreamBuilder b;
  test::HeaderAndLibrary(b);
  test::PlayerClassHeader(b);
  test::DefaultPlayerValues(b, [](StreamBuilder& s, std::string_view name) {
    if (name == "skinsUnlockFlags")
      s.Raw({0x0A});
    else
      s.Raw({0x09}).I32(3);
  });
  // With no skin list to take an id, the vehicle list becomes 3 and its array 4, where a full
  // record uses 4 and 6. The encoder has to number them this way for the comparison below to hold.
  test::ListClassRecord(b, 3, 4, 6, 0);
  test::BoolArrayRecord(b, 4, {1, 0, 0, 0, 0, 0});
  b.Raw({0x0B});
  const Bytes file = b.Take();

  PlayerData data = SaveSystem::DecodePlayer(file);
  EXPECT_FALSE(test::SkinList(data).has_value());
  // Encoding has to be checked before the first isSkinUnlocked call, which recreates the list and
  // so would change the output.
  EXPECT_EQ(SaveSystem::EncodePlayer(data), file) << "written back the same way, ids in .NET order";
  EXPECT_EQ(data.vehiclesUnlocked.Count(), 6);

  EXPECT_TRUE(data.isSkinUnlocked(0));
  EXPECT_EQ(test::SkinList(data), test::SkinList(PlayerData())) << "recreated with the defaults";
  // Reading index 10 in a list of nine appends entries up to that index, hence a count of 11.
  EXPECT_FALSE(data.isSkinUnlocked(10));
  EXPECT_EQ(test::SkinList(data)->Count(), 11);
}

struct DamagedCase {
  const char* name;
  std::function<void(Bytes&)> damage;
  const char* expected;  // part of the error
};

// The lambdas capture by value because the returned cases outlive the locals of this function.
std::vector<DamagedCase> DamagedCases() {
  const auto truncate = [](size_t size) { return [size](Bytes& b) { b.resize(size); }; };
  const auto i32At = [](std::function<size_t(const Bytes&)> at, int32_t value) {
    return [at, value](Bytes& b) { PutI32(b, at(b), value); };
  };
  // Gives the offset `skip` bytes past the start of the pattern: after(vehicleList, 1) is the
  // object id behind the record type byte, and after(vehicleList, 5) the metadata id behind that.
  const auto after = [](Bytes pattern, size_t skip, int nth = 0) {
    return [pattern, skip, nth](const Bytes& b) { return Find(b, pattern, nth) + skip; };
  };
  // Overwrites letters in place, so `to` must be as long as `from`; otherwise the length stored
  // ahead of the string would no longer fit. nth picks the occurrence: for System.Boolean, 0 lies
  // in a member type of the player and 2 in the class name of the list itself.
  const auto rename = [](std::string from, std::string to, int nth = 0) {
    return [from, to, nth](Bytes& b) { std::copy(to.begin(), to.end(), b.begin() + Find(b, from, nth)); };
  };
  const Bytes skinsRef = {0x09, 3, 0, 0, 0};
  const Bytes vehiclesRef = {0x09, 4, 0, 0, 0};
  const Bytes vehicleList = {0x01, 4, 0, 0, 0, 3, 0, 0, 0};
  const Bytes skinArray = {0x0F, 5, 0, 0, 0};
  // This reference is the first value of the skin list, so its _size follows 5 bytes in. Setting
  // that to 10 oversteps the array of 9.
  const Bytes skinItems = {0x09, 5, 0, 0, 0};
  // clang-format off
  return {
      {"empty", truncate(0), "the file ends early"},
      {"one byte", truncate(1), "the file ends early"},
      {"header only", truncate(17), "the file ends early"},
      {"inside the class name", truncate(100), "string length 10 runs past the end"},
      {"inside the member types", truncate(500), "runs past the end of the file"},
      {"before the end record", [](Bytes& b) { b.pop_back(); }, "the file ends early"},
      {"foreign file", [](Bytes& b) { b = Bytes{'P', 'K', 3, 4, 0, 0}; }, "first byte is 0x50"},
      {"format version", i32At([](const Bytes&) { return size_t{9}; }, 2), "format version 2.0"},
      {"huge string length", [](Bytes& b) { Splice(b, 22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}); },
       "string length 2147483647 runs past the end"},
      {"string length over 31 bits", [](Bytes& b) { Splice(b, 22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}); },
       "does not fit in 31 bits"},
      {"negative array length", i32At(after(skinArray, 5), -1), "negative length -1"},
      {"huge array length", i32At(after(skinArray, 5), 0x7FFFFFFF), "length 2147483647 runs past the end"},
      {"member count", i32At(after(Bytes{'D', 'a', 't', 'a'}, 4), 24), "has 24 members, expected 25"},
      {"root id out of range", i32At([](const Bytes&) { return size_t{1}; }, 0), "root id 0 is out of range"},
      {"object id out of range", i32At(after(vehicleList, 1), -4), "object id -4 is out of range"},
      {"root is a list", i32At([](const Bytes&) { return size_t{1}; }, 3), "root object 3 is not a PlayerData"},
      {"dangling reference", i32At(after(skinsRef, 1), 9), "skinsUnlockFlags refers to object 9, which is not in"},
      {"reference to an array", i32At(after(vehiclesRef, 1), 6), "object 6, which is not a Boolean list"},
      {"dangling backing array", i32At(after(skinItems, 1), 8), "refers to object 8, which is not in the file"},
      {"missing metadata", i32At(after(vehicleList, 5), 7), "metadata id 7"},
      {"id used twice", i32At(after(vehicleList, 1), 3), "object id 3 is used twice"},
      {"wrong class name", rename("PlayerData", "PlayerDatb"), "class 'PlayerDatb' (object 1)"},
      {"wrong list type of a member", rename("System.Boolean", "System.Boolexn"),
       "member PlayerData.skinsUnlockFlags has class 'System.Collections.Generic.List`1[[System.Boolexn"},
      {"wrong list class", rename("System.Boolean", "System.Boolexn", 2), "(object 3) is not part of a player"},
      {"foreign library", rename("Assembly-CSharp", "Assembly-CSharq"), "comes from library 'Assembly-CSharq"},
      {"renamed member", rename("cash", "cask"), "member 'cask' where 'cash' belongs"},
      {"member type", [](Bytes& b) { b[Find(b, "fsViewCount") + 11 + 25] = 9; },
       "PlayerData.version has primitive type 9, expected 8"},
      {"Boolean out of range", [=](Bytes& b) { b[Find(b, skinArray) + 10] = 2; }, "Boolean value 2"},
      {"size past the array", i32At(after(skinItems, 5), 10), "_size 10, outside its backing array of 9"},
      {"negative size", i32At(after(skinItems, 5), -1), "_size -1"},
      {"null vehicle list", [=](Bytes& b) { Splice(b, Find(b, vehiclesRef), 5, {0x0A}); },
       "vehiclesUnlocked is null"},
      {"unknown record", [](Bytes& b) { b.back() = 0x07; }, "record type 7"},
      {"trailing garbage", [](Bytes& b) { b.push_back(0); }, "1 bytes follow the end record"},
  };
  // clang-format on
}

// Each damaged file is kept under a name of its own: "player.zorb.bad", then
// "player.zorb.bad.2", ... so no damaged file replaces one kept before.
TEST_F(SaveFileTest, DamagedFilesAreSetAsideAndANewRecordIsUsed) {
  int kept = 0;
  for (const DamagedCase& c : DamagedCases()) {
    SCOPED_TRACE(c.name);
    ++kept;
    const std::filesystem::path bad =
        folder.Path() / (kept == 1 ? std::string("player.zorb.bad") : "player.zorb.bad." + std::to_string(kept));
    Bytes bytes = DefaultFile();
    c.damage(bytes);
    ExpectDecodeError(bytes, c.expected);

    test::WriteBytes(folder.SaveFile(), bytes);
    // Cleared in each round so that exactly one line can be expected from the load that follows.
    log.Clear();
    EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(folder.SaveFile().string())) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.expected)) << log.Lines()[0].text;
    EXPECT_FALSE(std::filesystem::exists(folder.SaveFile()));
    EXPECT_EQ(test::ReadBytes(bad), bytes) << "kept whole beside the save file";
  }
}

// The skin list written inline, its backing array being `depth` - 1 further
// lists written inline, the last holding an empty array with id `arrayId`.
Bytes NestedListsFile(int depth, int32_t arrayId) {
  StreamBuilder b;
  test::HeaderAndLibrary(b);
  test::PlayerClassHeader(b);
  test::DefaultPlayerValues(b, [&](StreamBuilder& s, std::string_view name) {
    if (name != "skinsUnlockFlags") {
      s.Raw({0x09}).I32(3);
      return;
    }
    s.Raw({0x04}).I32(3).Str(test::kListClass).I32(3).Str("_items").Str("_size").Str("_version");
    s.Raw({7, 0, 0}).Raw({1, 8, 8});
    // Each turn opens a list as the _items value of the one before it, with ids from 4 upwards;
    // depth 12 gives lists 3 to 14.
    for (int i = 1; i < depth; ++i) s.Raw({0x01}).I32(3 + i).I32(3);
    test::BoolArrayRecord(s, arrayId, {});
    // Every list is still waiting for its _size and _version, so these pairs close them from the
    // innermost outwards.
    for (int i = 0; i < depth; ++i) s.I32(0).I32(0);
  });
  b.Raw({0x0B});
  return b.Take();
}

TEST_F(SaveFileTest, InlineObjectsAreCheckedLikeTheOthers) {
  // Twelve lists go past the limit of 8, and array id 100 keeps clear of ids 3 to 14 so that the
  // depth is what gets reported. In the second file the array reuses 3, the id of the list that
  // holds it.
  const std::vector<std::pair<Bytes, std::string_view>> cases = {
      {NestedListsFile(12, 100), "objects nest more than 8 deep"},
      {NestedListsFile(1, 3), "object id 3 is used twice"},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(expected);
    ExpectDecodeError(bytes, expected);
  }
}

TEST_F(SaveFileTest, FailedSaveKeepsTheOldFileAndTellsTheCaller) {
  PlayerData data;
  data.SetCash(5);
  ASSERT_TRUE(SaveSystem::SavePlayer(data));
  const Bytes before = test::ReadBytes(folder.SaveFile());

  // A folder where the temporary file goes: the write fails even for root.
  const std::filesystem::path temporary = folder.Path() / "player.zorb.tmp";
  std::filesystem::create_directory(temporary);
  data.SetCash(10);
  EXPECT_FALSE(SaveSystem::SavePlayer(data));
  EXPECT_TRUE(log.Contains("cannot create " + temporary.string()));
  EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
  EXPECT_EQ(test::ReadBytes(folder.SaveFile()), before);
  EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), 5);

  // A stale temporary file from an interrupted save is simply replaced.
  std::filesystem::remove(temporary);
  test::WriteBytes(temporary, Bytes{1, 2, 3});
  ASSERT_TRUE(SaveSystem::SavePlayer(data));
  EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), 10);
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(SaveFileTest, SaveIntoAnImpossibleFolderFails) {
  test::WriteBytes(folder.Path() / "plain", Bytes{0});
  // `plain` is an ordinary file, so no folder can be made below it, whatever the rights of the
  // user.
  DataFolder::Override(folder.Path() / "plain" / "data");
  EXPECT_FALSE(SaveSystem::SavePlayer(PlayerData()));
  EXPECT_TRUE(log.Contains("Could not save the player record to " + (folder.Path() / "plain" / "data").string()));
}

}  // namespace
}  // namespace hb
