#include "engine/window/SdlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace hb {
namespace {

// SDL2 as installed opens with every function the engine calls; a missing
// file, or a library that is not SDL, is refused with the file's name and the
// loader's reason instead of leaving calls that would jump to nothing.
TEST(SdlLibraryTest, OpensSdlWithEveryFunctionAndNamesWhatIsMissing) {
  struct Case {
    const char* file;
    bool opens;
    const char* reason;  // part of the loader's text when it does not open
  };
  const Case cases[] = {
      {SdlLibrary::kFileName, true, ""},
      {"libhushblade-no-such-library.so.0", false, "cannot open shared object file"},
      {"libm.so.6", false, "undefined symbol: SDL_CreateWindow"},  // a real library, without SDL's functions
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const SdlLibrary library(c.file);
    EXPECT_EQ(library.IsOpen(), c.opens) << library.Error();
    if (c.opens) continue;
    EXPECT_NE(library.Error().find(std::string("Cannot load ") + c.file), std::string::npos) << library.Error();
    EXPECT_NE(library.Error().find(c.reason), std::string::npos) << library.Error();
  }
}

}  // namespace
}  // namespace hb
