/*
 * Runs the gallery scene for real, with a script that taps a button and presses the capture key,
 * then inspects the saved picture. Load decodes the PNG into a Picture, and AnyNear looks for an
 * expected colour in a small square, which tolerates slight shifts of an edge or glyph. A final
 * count of distinct colours catches a frame that is nearly uniform.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace hb {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Rows are packed with three bytes a pixel and no padding. The indices are not checked, so
  // callers must stay inside the picture.
  Vector3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
  }
};

Picture Load(const std::filesystem::path& file) {
  Picture picture;
  int channels = 0;
  // The final 3 asks for RGB whatever the file holds, which is what the copy below relies on.
  unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
  // A file that cannot be read gives an empty picture, and the size checks in the test then fail.
  if (data == nullptr) return picture;
  picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(data);
  return picture;
}

// Whether any pixel of the square around (x, y) matches.
template <typename Predicate>
bool AnyNear(const Picture& p, int x, int y, int half, Predicate matches) {
  // The square may hang over the border; pixels outside the picture are skipped.
  for (int j = y - half; j <= y + half; ++j)
    for (int i = x - half; i <= x + half; ++i)
      if (i >= 0 && j >= 0 && i < p.width && j < p.height && matches(p.At(i, j))) return true;
  return false;
}

TEST(GalleryCaptureTest, TheDeveloperKeyCapturesAFrameWithEveryFeatureDrawn) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hushblade-gallery-test";
  // Leftovers of an interrupted run are cleared first, so an old capture cannot be taken for the
  // new one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "script.json";
  std::ofstream(script) << R"([{"at": 0.4, "tap": "Canvas/TapButton"}, {"at": 1.0, "key": "C"}])";

  LaunchOptions options;
  options.scene = "Gallery";
  options.dev = true;
  options.dataDir = (folder / "data").string();
  options.script = script.string();
  // The key is pressed at 1.0, which leaves 0.3 seconds for the capture to be written before the
  // run ends.
  options.seconds = 1.3;
  LogCapture log;
  ASSERT_EQ(RunGame(options), 0);
  EXPECT_TRUE(log.Contains("Screenshot captured"));
  EXPECT_TRUE(log.Contains("Gallery button tapped 1 times"));

  const Picture p = Load(folder / "data" / "Capture01.png");
  // The sample positions below are pixel coordinates for exactly this size, so another size stops
  // the test.
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);

  // The lit red box: its front face, red and clearly brighter than its shadowed side.
  EXPECT_TRUE(AnyNear(p, 420, 440, 8, [](const Vector3& c) { return c.x > 0.7f && c.y < 0.35f && c.z < 0.35f; }));
  // The translucent fan over the green platform: yellow blended into green.
  EXPECT_TRUE(AnyNear(p, 330, 520, 6, [](const Vector3& c) { return c.x > 0.6f && c.y > 0.7f && c.z < 0.45f; }));
  // The title text: yellow glyphs on the dark panel.
  EXPECT_TRUE(AnyNear(p, 60, 97, 12, [](const Vector3& c) { return c.x > 0.9f && c.y > 0.7f && c.z < 0.4f; }));
  // The panel behind it is dark blue.
  EXPECT_TRUE(AnyNear(p, 40, 175, 4, [](const Vector3& c) { return c.z > c.x && c.x < 0.3f; }));

  std::set<int> colours;
  for (int y = 0; y < p.height; y += 16)
    for (int x = 0; x < p.width; x += 16) {
      // Each channel is cut to 16 levels and packed into four bits of the key, so tiny differences
      // do not count as new colours: (1, 0.5, 0) becomes 15 * 256 + 7 * 16 = 3952. The grid takes
      // 34 by 60 samples.
      const Vector3 c = p.At(x, y);
      colours.insert(int(c.x * 15) * 256 + int(c.y * 15) * 16 + int(c.z * 15));
    }
  EXPECT_GT(colours.size(), 25u) << "a blank or uniform frame";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hb
