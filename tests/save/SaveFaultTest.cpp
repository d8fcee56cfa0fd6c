// The save file under a failing disk: what is kept, what is refused, and what
// the player is told.
#include "engine/core/Log.h"
#include "engine/services/EventLogFile.h"
#include "game/core/PlayerNotices.h"
#include "game/core/SaveSystem.h"
#include "save/SaveTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace hb {
namespace {

class SaveFaultTest : public ::testing::Test {
 protected:
  SaveFaultTest() {
    Log::SetConsoleEnabled(false);
    PlayerNotices::Reset();
  }
  ~SaveFaultTest() override {
    Log::SetConsoleEnabled(true);
    PlayerNotices::Reset();
  }

  std::vector<std::string> Notices() {
    std::vector<std::string> texts;
    while (std::optional<std::string> text = PlayerNotices::TakeNext()) texts.push_back(*text);
    return texts;
  }

  test::TempDataFolder folder;
  LogCapture log;
};

// A limit on the size of the files this process writes (ulimit -f), lifted
// again at the end of the scope. Past it a write fails with EFBIG, as on a
// full disk, once SIGXFSZ is ignored as the game does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

PlayerData RecordAt(int level, int cash) {
  PlayerData data;
  data.level = level;
  data.SetCash(cash);
  return data;
}

// An I/O error on reading (here: the save is a folder, which open() takes and
// read() refuses, for root too) is not damage: the file stays where it is,
// nothing is saved over it in this run, and the player hears of it once.
TEST_F(SaveFaultTest, AnUnreadableSaveIsLeftInPlaceAndNeverSavedOver) {
  std::filesystem::create_directory(folder.SaveFile());
  EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData());
  EXPECT_TRUE(log.Contains("cannot read " + folder.SaveFile().string()));
  EXPECT_TRUE(std::filesystem::is_directory(folder.SaveFile()));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "player.zorb.bad"));

  EXPECT_FALSE(SaveSystem::SavePlayer(RecordAt(3, 1050)));
  EXPECT_FALSE(SaveSystem::SavePlayer(RecordAt(3, 1100)));
  EXPECT_EQ(log.Count("it is not saved over"), 1) << "logged once, not at every save";
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "player.zorb.tmp"));

  const std::vector<std::string> notices = Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find("Your saved game could not be read"), std::string::npos) << notices[0];
  EXPECT_EQ(notices[1], "Progress could not be saved: your saved game could not be read");

  // A later start that reads it (or finds none) saves as before.
  std::filesystem::remove(folder.SaveFile());
  EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData());
  ASSERT_TRUE(SaveSystem::SavePlayer(RecordAt(3, 1050)));
  EXPECT_EQ(SaveSystem::LoadPlayer(), RecordAt(3, 1050));
}

TEST_F(SaveFaultTest, ADamagedSaveIsKeptUnderANewNameAndThePlayerIsTold) {
  test::WriteBytes(folder.Path() / "player.zorb.bad", {1, 2, 3});
  test::WriteBytes(folder.SaveFile(), {9, 9});
  EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData());
  EXPECT_EQ(test::ReadBytes(folder.Path() / "player.zorb.bad"), (test::Bytes{1, 2, 3})) << "the older one stays";
  EXPECT_EQ(test::ReadBytes(folder.Path() / "player.zorb.bad.2"), (test::Bytes{9, 9}));
  EXPECT_EQ(Notices(), std::vector<std::string>{
                           "Your saved game was damaged and has been kept as player.zorb.bad.2; a new game starts"});
  // The new record is saved as usual.
  EXPECT_TRUE(SaveSystem::SavePlayer(PlayerData()));
}

TEST_F(SaveFaultTest, ATemporaryFileLeftByACutShortSaveIsRemovedAtTheNextStart) {
  ASSERT_TRUE(SaveSystem::SavePlayer(RecordAt(4, 700)));
  test::WriteBytes(folder.Path() / "player.zorb.tmp", {0, 1});
  EXPECT_EQ(SaveSystem::LoadPlayer(), RecordAt(4, 700));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "player.zorb.tmp"));
}

// A file-size limit fails the save like a full disk: the old file stays
// whole, the failure is logged once per reason and told to the player once.
TEST_F(SaveFaultTest, AFileSizeLimitFailsTheSaveLikeAFullDisk) {
  ASSERT_TRUE(SaveSystem::SavePlayer(RecordAt(3, 1050)));
  const test::Bytes before = test::ReadBytes(folder.SaveFile());
  {
    const FileSizeLimit limit(64);
    EXPECT_FALSE(SaveSystem::SavePlayer(RecordAt(3, 1200)));
    EXPECT_FALSE(SaveSystem::SavePlayer(RecordAt(3, 1300)));
  }
  EXPECT_EQ(test::ReadBytes(folder.SaveFile()), before);
  EXPECT_EQ(log.Count("Could not save the player record"), 1);
  EXPECT_TRUE(log.Contains("File too large")) << log.Lines().back().text;
  EXPECT_EQ(Notices(), std::vector<std::string>{"Progress could not be saved: the file size limit was reached"});

  EXPECT_TRUE(SaveSystem::SavePlayer(RecordAt(3, 1300)));
  EXPECT_TRUE(log.Contains("again"));
  EXPECT_EQ(SaveSystem::LoadPlayer(), RecordAt(3, 1300));
}

std::vector<std::string> LinesOf(const std::filesystem::path& file, bool& endsWithBreak) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  endsWithBreak = text.empty() || text.back() == '\n';
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Events past the limit are lost whole: the file never keeps half a line, and
// the lines written after the disk has room again stand on lines of their own.
TEST_F(SaveFaultTest, EventLinesAreWrittenWholeOrNotAtAll) {
  const std::filesystem::path file = folder.Path() / "analytics.ndjson";
  const std::string event = R"({"event":"level_start","level":12})";  // 35 bytes + a line break
  {
    EventLogFile events(file);
    const FileSizeLimit limit(100);
    for (int i = 0; i < 4; ++i) {
      events.Append(event);
      events.Flush();
    }
  }
  bool endsWithBreak = false;
  EXPECT_EQ(LinesOf(file, endsWithBreak), std::vector<std::string>(2, event));
  EXPECT_TRUE(endsWithBreak);
  EXPECT_EQ(log.Count("Cannot write " + file.string()), 1);

  // A line cut off by a run that was killed mid-write is ended before the next.
  {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << R"({"event":"lev)";
  }
  {
    EventLogFile events(file);
    events.Append(event);
  }
  const std::vector<std::string> lines = LinesOf(file, endsWithBreak);
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[2], R"({"event":"lev)");
  EXPECT_EQ(lines[3], event);
}

}  // namespace
}  // namespace hb
