/*
 * Runs the save tool in-process through its argument vector and checks three things: the exit
 * code, the text on the two streams and the bytes left on disk. Each test works on one player file
 * in a temporary data folder. Files are prepared or compared through SaveSystem's own encoder and
 * reader, so the tool has to agree with the game's format.
 */
#include "tools/save/SaveTool.h"

#include "game/core/SaveSystem.h"
#include "save/SaveTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace hb {
namespace {

class SaveToolTest : public ::testing::Test {
 protected:
  // Puts the program name in front, as in argv, and empties both streams first, so out and err
  // hold the text of the latest run only.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "hushblade-save");
    out.str({});
    err.str({});
    return tools::RunSaveTool(args, out, err);
  }

  test::TempDataFolder folder;
  // Initialised from `folder`, which therefore has to be declared first.
  std::string file = folder.SaveFile().string();
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SaveToolTest, NewThenShowPrintsTheMembersInFileOrder) {
  ASSERT_EQ(Run({"new", file}), 0) << err.str();
  EXPECT_EQ(test::ReadBytes(file), SaveSystem::EncodePlayer(PlayerData()));

  ASSERT_EQ(Run({"show", file}), 0) << err.str();
  // ordered_json keeps the keys as they stand in the text; plain json would sort them and hide a
  // wrong order.
  const auto json = nlohmann::ordered_json::parse(out.str());
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  std::vector<std::string> members;
  for (const auto& [name, kind] : test::FileMembers()) members.emplace_back(name);
  EXPECT_EQ(keys, members);
  EXPECT_EQ(json["level"], 1);
  EXPECT_EQ(json["musicOn"], true);
  EXPECT_EQ(json["skinsUnlockFlags"],
            nlohmann::ordered_json::parse("[true,false,false,false,false,false,false,false,false]"));
  EXPECT_EQ(json["vehiclesUnlocked"], nlohmann::ordered_json::parse("[true,false,false,false,false,false]"));

  EXPECT_NE(Run({"new", file}), 0) << "an existing save is not replaced by accident";
  EXPECT_NE(err.str().find("already exists"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"new", "--force", file}), 0) << err.str();
}

TEST_F(SaveToolTest, SetChangesOnlyTheNamedMembers) {
  PlayerData stored;
  // Makes the stored record differ from a default one, so a tool that started from a fresh record
  // instead of the file would be caught.
  stored.UnlockSkin(3);
  SaveSystem::WritePlayerFile(file, stored);

  ASSERT_EQ(Run({"set", file, "cash=-25", "introComplete=true", "vehiclesUnlocked=true,true,false", "level=9"}), 0)
      << err.str();
  PlayerData expected = stored;
  expected.SetCash(-25);
  expected.introComplete = true;
  expected.level = 9;
  // The assignment replaces the whole list: three flags remain, not the default six with the first
  // three changed.
  expected.vehiclesUnlocked = BoolList::FromStored({true, true, false}, 3, 0);
  EXPECT_EQ(SaveSystem::ReadPlayerFile(file), expected);

  // The skin list may be null, while the vehicle list refuses it, as the bad assignments below
  // show.
  ASSERT_EQ(Run({"set", file, "skinsUnlockFlags=null"}), 0) << err.str();
  ASSERT_EQ(Run({"show", file}), 0);
  EXPECT_TRUE(nlohmann::json::parse(out.str())["skinsUnlockFlags"].is_null());
}

TEST_F(SaveToolTest, BadAssignmentsNameTheMemberAndLeaveTheFileAlone) {
  ASSERT_EQ(Run({"new", file}), 0);
  const test::Bytes before = test::ReadBytes(file);
  // 3000000000 is a well-formed number but above the 32-bit limit of 2147483647. Entries are
  // counted from 0, so "maybe", the second one, is reported as entry 1.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"lvl=3", "unknown member 'lvl'"},
      {"level=three", "member 'level' expects a 32-bit integer, got 'three'"},
      {"level=3000000000", "member 'level' expects a 32-bit integer"},
      {"musicOn=yes", "member 'musicOn' expects true or false, got 'yes'"},
      {"vehiclesUnlocked=true,maybe",
       "member 'vehiclesUnlocked' expects a comma-separated list of true/false; entry 1"},
      {"vehiclesUnlocked=null", "member 'vehiclesUnlocked' expects a comma-separated list"},
      {"level", "'level' is not of the form member=value"},
  };
  for (const auto& [assignment, message] : cases) {
    SCOPED_TRACE(assignment);
    // The valid cash=5 comes first, so unchanged bytes show that nothing is written until every
    // assignment has been accepted.
    EXPECT_NE(Run({"set", file, "cash=5", assignment}), 0);
    EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    EXPECT_EQ(test::ReadBytes(file), before);
  }
}

TEST_F(SaveToolTest, DamagedFileIsReportedAndLeftInPlace) {
  test::Bytes damaged = SaveSystem::EncodePlayer(PlayerData());
  // Half of a valid encoding starts correctly and then ends early, so the failure comes from
  // inside the record and the message can give a byte position.
  damaged.resize(damaged.size() / 2);
  test::WriteBytes(file, damaged);
  for (const char* command : {"show", "set"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command, file};
    if (std::string_view(command) == "set") args.push_back("cash=1");
    EXPECT_EQ(Run(args), 1);
    EXPECT_NE(err.str().find(file + " is not a readable player record: at byte"), std::string::npos) << err.str();
    EXPECT_EQ(test::ReadBytes(file), damaged);
    // The tool does not move a damaged file aside under a .bad name; it stays where it was, byte
    // for byte.
    EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
  }
  EXPECT_EQ(Run({"show", file + ".missing"}), 1);
  EXPECT_NE(err.str().find("cannot open " + file + ".missing"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace hb
