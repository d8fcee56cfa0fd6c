/*
 * Checks how GameSettings loads, keeps and saves its JSON file, with a temporary data folder per
 * test. Tests change the file through SetBool or by writing text to disk, load it again and
 * compare values, leftover files and logged lines. Two neighbours of settings.json matter: the
 * .tmp file used while saving and the .bad file that receives damaged content. An unusable file or
 * value leads to the caller's default plus a log entry.
 */
#include "game/core/GameSettings.h"

#include "engine/core/Log.h"
#include "save/SaveTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hb {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  // The console switch is global, so the destructor turns it back on for later tests.
  GameSettingsTest() { Log::SetConsoleEnabled(false); }
  ~GameSettingsTest() override { Log::SetConsoleEnabled(true); }

  std::filesystem::path File() const { return folder.Path() / "settings.json"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything loads it.
  void Write(const std::string& text) const { std::ofstream(File()) << text; }
  // A missing or empty file gives an empty string.
  std::string Read(const std::filesystem::path& file) const {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }

  test::TempDataFolder folder;
  LogCapture log;
};

TEST_F(GameSettingsTest, AChangeIsWrittenAtOnceAndReadBackByTheNextRun) {
  GameSettings& settings = GameSettings::Current();
  EXPECT_EQ(settings.File(), File());
  EXPECT_FALSE(settings.GetBool(GameSettings::kColorBlindCones, false)) << "no file: the defaults";
  EXPECT_FALSE(std::filesystem::exists(File())) << "reading writes nothing";

  ASSERT_TRUE(settings.SetBool(GameSettings::kColorBlindCones, true));
  ASSERT_TRUE(settings.SetBool(GameSettings::kHintMoveDone, true));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "settings.json.tmp"));
  // Another program's key is kept as it was.
  Write("{\"colorBlindCones\": true, \"hintDone.move\": true, \"window\": {\"width\": 540}}");

  // Loaded afresh, so the values come from the file and not from the memory of the settings object
  // above.
  const GameSettings again = GameSettings::Load(File());
  EXPECT_TRUE(again.GetBool(GameSettings::kColorBlindCones, false));
  EXPECT_TRUE(again.GetBool(GameSettings::kHintMoveDone, false));
  EXPECT_FALSE(again.GetBool(GameSettings::kHintGirlDone, false));
  GameSettings reloaded = GameSettings::Load(File());
  // Saving rewrites the file, so keys this code doesn't know must be carried over from the load.
  ASSERT_TRUE(reloaded.SetBool(GameSettings::kHintGirlDone, true));
  EXPECT_NE(Read(File()).find("\"width\": 540"), std::string::npos) << Read(File());
}

TEST_F(GameSettingsTest, ADamagedFileIsSetAsideAndTheDefaultsUsed) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // in the logged reason
  };
  // The faults differ in kind: broken syntax, a valid document with the wrong root, a number that
  // overflows a double, and 100 nested arrays against a limit of 64.
  const Case cases[] = {
      {"not JSON", "{\"colorBlindCones\": tru", "line 1"},
      {"not an object", "[true, false]", "expected a JSON object"},
      {"a number beyond a double", "{\"window.width\": 1e999}", "window.width"},
      {"nested too deep", std::string(100, '[') + std::string(100, ']'), "nested at most 64 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the old copy and clearing the log make the checks below speak for this row alone.
    std::filesystem::remove(folder.Path() / "settings.json.bad");
    Write(c.text);
    log.Clear();
    const GameSettings settings = GameSettings::Load(File());
    EXPECT_FALSE(settings.GetBool(GameSettings::kColorBlindCones, false));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(File().string())) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.expected)) << log.Lines()[0].text;
    // The damaged file is moved and not copied, so the next save can't overwrite its content.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(Read(folder.Path() / "settings.json.bad"), c.text) << "kept whole for mending by hand";
  }
}

TEST_F(GameSettingsTest, AValueOfTheWrongKindNamesItsKeyAndGivesTheDefault) {
  Write("{\"colorBlindCones\": \"yes\"}");
  const GameSettings settings = GameSettings::Load(File());
  // Asking with both defaults shows that the result is the caller's fallback and not a reading of
  // "yes".
  EXPECT_TRUE(settings.GetBool(GameSettings::kColorBlindCones, true));
  EXPECT_FALSE(settings.GetBool(GameSettings::kColorBlindCones, false));
  EXPECT_TRUE(log.Contains("\"colorBlindCones\" should be true or false")) << log.Lines().back().text;
  EXPECT_TRUE(log.Contains(File().string()));
  EXPECT_TRUE(std::filesystem::exists(File())) << "the file stays as it is";
}

TEST_F(GameSettingsTest, AFailedWriteKeepsTheOldFileAndTellsTheCaller) {
  GameSettings settings = GameSettings::Load(File());
  ASSERT_TRUE(settings.SetBool(GameSettings::kHintMoveDone, true));
  const std::string before = Read(File());
  // A directory under the temporary name makes the save fail before settings.json is touched.
  std::filesystem::create_directory(folder.Path() / "settings.json.tmp");
  EXPECT_FALSE(settings.SetBool(GameSettings::kHintSneakDone, true));
  EXPECT_TRUE(log.Contains("Could not save the settings to " + File().string()));
  // The value changes in memory even though SetBool returned false, so false means not saved, not
  // rejected.
  EXPECT_TRUE(settings.GetBool(GameSettings::kHintSneakDone, false)) << "it holds for this run";
  EXPECT_EQ(Read(File()), before);
}

}  // namespace
}  // namespace hb
