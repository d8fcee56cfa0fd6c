#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/window/SdlLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hb {
namespace {

// An empty place for one test's files, under the system's temporary folder.
std::filesystem::path FreshFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  return folder;
}

// A headless run of `scene` with its data in `dataDir`.
LaunchOptions Headless(const std::string& scene, const std::filesystem::path& dataDir) {
  LaunchOptions options;
  options.headless = true;
  options.scene = scene;
  options.dataDir = dataDir.string();
  return options;
}

// The headless backend runs the same gallery with no display and no sound card:
// the scripted tap reaches the button through the interface.
TEST(HeadlessRunTest, GalleryRunsWithoutADisplay) {
  const std::filesystem::path folder = FreshFolder("hushblade-headless-test");
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "script.json") << R"([{"at": 0.2, "tap": "Canvas/TapButton"}])";

  LaunchOptions options = Headless("Gallery", folder / "data");
  options.script = (folder / "script.json").string();
  options.seconds = 0.5;
  LogCapture log;
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_TRUE(log.Contains("Gallery button tapped 1 times"));
  EXPECT_TRUE(log.Contains("Ran 30 frames"));
  std::filesystem::remove_all(folder);
}

// A headless run opens no window, so it never loads SDL and the libraries
// SDL needs (sound servers, D-Bus, X11, Wayland): loading them was most of
// its start.
TEST(HeadlessRunTest, AGameplayRunNeverLoadsSdl) {
  const std::filesystem::path folder = FreshFolder("hushblade-headless-no-sdl");
  LaunchOptions options = Headless("Gameplay", folder);
  options.level = 3;
  options.frames = 1;
  LogCapture log;
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_TRUE(log.Contains("Ran 1 frames"));
  EXPECT_EQ(dlopen(SdlLibrary::kFileName, RTLD_LAZY | RTLD_NOLOAD), nullptr) << "SDL is loaded";
  std::filesystem::remove_all(folder);
}

// A run rates the machine once (the score is kept in the data folder), the
// scene's FPSManager takes the level of --graphics-level, and --stats prints
// the frame report at exit.
TEST(HeadlessRunTest, TheDeviceIsRatedAndStatisticsArePrintedAtExit) {
  const std::filesystem::path folder = FreshFolder("hushblade-headless-stats");
  LaunchOptions options = Headless("MainMenu", folder);
  options.seconds = 0.5;
  options.graphicsLevel = 4;
  options.stats = true;
  LogCapture log;
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunGame(options), 0);
  const std::string report = testing::internal::GetCapturedStdout();
  // Drawing nothing, a headless run does not time the processor: the next windowed start does.
  EXPECT_FALSE(std::filesystem::exists(folder / "hardware_score.json"));
  EXPECT_TRUE(log.Contains("Device: desktop, 96 dpi, hardware score 0 (processor not measured"));
  EXPECT_TRUE(log.Contains("renderer 0 for 'none'"));
  EXPECT_TRUE(log.Contains("Graphics level 4 (--graphics-level): resolution factor 1.10"));
  for (const char* line : {"Frame statistics: 30 frames", "median", "95th", "99th", "  frame ", "  update ", "  draw ",
                           "  present ", "over the 16.67 ms budget (60 fps): ", "peak memory (VmHWM): "})
    EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
  std::filesystem::remove_all(folder);
}

TEST(HeadlessRunTest, UnknownSceneAndBadScriptStopWithAnError) {
  LogCapture log;
  LaunchOptions options = Headless("Nowhere", std::filesystem::temp_directory_path() / "hushblade-headless-bad");
  EXPECT_NE(RunGame(options), 0);
  EXPECT_TRUE(log.Contains("No scene named 'Nowhere'"));

  const std::filesystem::path script = std::filesystem::temp_directory_path() / "hushblade-bad-script.json";
  std::ofstream(script) << R"([{"at": 0, "jump": 1}])";
  options.scene.clear();
  options.script = script.string();
  EXPECT_NE(RunGame(options), 0);
  EXPECT_TRUE(log.Contains("hushblade-bad-script.json: [0]: expected one of"));
  std::filesystem::remove(script);
  std::filesystem::remove_all(options.dataDir);
}

// A stage file played alone is read before any scene: one that does not load
// stops the run, naming the file, the field and what was expected.
TEST(HeadlessRunTest, AStageFileThatDoesNotLoadStopsWithAnError) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hushblade-headless-stage";
  std::filesystem::create_directories(folder);
  const std::filesystem::path stage = folder / "lone.json";
  std::ofstream(stage)
      << R"({"format": "hushblade-stage", "version": 1, "name": "lone", "startPlatformIndex": "first"})";
  LogCapture log;
  LaunchOptions options;
  options.headless = true;
  options.dataDir = (folder / "data").string();
  options.stageFile = stage.string();
  options.seconds = 0.5;
  EXPECT_NE(RunGame(options), 0);
  EXPECT_TRUE(log.Contains(stage.string() + ": environment: expected this member, found nothing"))
      << "the file, the field, the expectation";
  EXPECT_FALSE(log.Contains("Ran ")) << "nothing is played";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hb
