#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game program copied beside an assets/ folder of its own (it reads the
// assets next to itself first), the real assets linked in, the font damaged:
// the start must stop with exit 2 and name the file and the fault, with a
// window and without one, instead of aborting on the first text drawn.
TEST(StartupTest, ADamagedFontStopsTheStartWithExit2NamingTheFile) {
  const fs::path folder = fs::temp_directory_path() / ("hushblade-bad-font-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "assets" / "fonts");
  fs::copy_file(HUSHBLADE_GAME, folder / "hushblade");
  const fs::path assets = fs::path(HUSHBLADE_SOURCE_DIR) / "assets";
  for (const fs::directory_entry& entry : fs::directory_iterator(assets))
    if (entry.path().filename() != "fonts")
      fs::create_symlink(entry.path(), folder / "assets" / entry.path().filename());
  std::ifstream real(assets / "fonts" / "Quicksand-Bold.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  bytes.resize(bytes.size() / 2);
  const fs::path font = folder / "assets" / "fonts" / "Quicksand-Bold.ttf";
  std::ofstream(font, std::ios::binary) << bytes;

  struct Case {
    const char* name;
    std::string launch;
  };
  const std::string game = (folder / "hushblade").string();
  const Case cases[] = {
      {"headless", game + " --headless"},
      {"windowed", std::string(HUSHBLADE_SOURCE_DIR) + "/tests/support/with_display.sh " + game + " --window 270x480"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path output = folder / (std::string(c.name) + ".log");
    const std::string command =
        c.launch + " --mute --seconds 1 --data-dir " + (folder / "data").string() + " >" + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "stopped by a signal";
    const std::string log = ReadText(output);
    EXPECT_EQ(WEXITSTATUS(status), 2) << log;
    EXPECT_NE(log.find("Cannot start the game: Font file '" + font.string() + "' is damaged"), std::string::npos)
        << log;
  }
  fs::remove_all(folder);
}

// A windowed start that finds no usable SDL (here a library of that name
// without SDL's functions, found first through LD_LIBRARY_PATH) stops with
// exit 1 and says which library and why, as when no window can be opened.
TEST(StartupTest, AWindowedStartWithoutSdlStopsNamingTheLibrary) {
  const fs::path folder = fs::temp_directory_path() / ("hushblade-no-sdl-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  link_map* libm = nullptr;
  ASSERT_EQ(dlinfo(dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD), RTLD_DI_LINKMAP, &libm), 0) << dlerror();
  fs::create_symlink(libm->l_name, folder / "libSDL2-2.0.so.0");

  const fs::path output = folder / "game.log";
  const std::string command = "LD_LIBRARY_PATH=" + folder.string() + " " HUSHBLADE_GAME +
                              " --window 270x480 --mute --seconds 1 --data-dir " + (folder / "data").string() + " >" +
                              output.string() + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "stopped by a signal";
  const std::string log = ReadText(output);
  EXPECT_EQ(WEXITSTATUS(status), 1) << log;
  EXPECT_NE(log.find("Cannot open the game window: Cannot load libSDL2-2.0.so.0"), std::string::npos) << log;
  EXPECT_NE(log.find("undefined symbol: SDL_"), std::string::npos) << "the loader's reason\n" << log;
  fs::remove_all(folder);
}

}  // namespace
