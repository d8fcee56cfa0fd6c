// hushblade-icon FILE [SIZE]: draws the game's icon for desktop menus, a
// PNG of SIZE x SIZE pixels (default 256): a blade crossing a guard's green
// view cone on a night-blue tile, in the interface's drawing kit.
#include "game/ui/UiPainter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace hb {
namespace {

using namespace UiPictures;

CpuTexture DrawIcon(int size) {
  Painter painter(size, size);
  const auto cover = [&](float d) { return painter.Cover(d); };
  // The tile: a rounded square, lighter at the top.
  painter.Layer([&](const Vector2& p) {
    const float d = Box(p, {0, 0}, {0.78f, 0.78f}) - 0.18f;
    const Vector3 colour = glm::mix(Hex(0x101838), Hex(0x2a3f8a), (p.y + 1) * 0.5f);
    return With(colour, cover(d));
  });
  // A guard's view cone: a wedge from the lower left, open 60 degrees.
  painter.Layer([&](const Vector2& p) {
    const Vector2 apex{-0.62f, -0.62f};
    const Vector2 q = p - apex;
    const float angle = std::atan2(q.y, q.x);
    const float half = 0.52f;
    const float mid = 0.785f;
    const float edge = (std::fabs(angle - mid) - half) * glm::length(q);
    const float d = std::max(edge, glm::length(q) - 1.25f);
    const float tile = Box(p, {0, 0}, {0.78f, 0.78f}) - 0.18f;
    return With(Hex(0x6dff7a), 0.45f * cover(std::max(d, tile)));
  });
  // The blade: a long white wedge from the upper left, a gold guard and grip.
  painter.Layer([&](const Vector2& p) {
    const float d = Segment(p, {-0.5f, 0.58f}, {0.32f, -0.24f}, 0.075f);
    return With(Hex(0xf4f6ff), cover(d));
  });
  painter.Layer([&](const Vector2& p) {
    const float guard = Segment(p, {0.22f, -0.42f}, {0.5f, -0.14f}, 0.05f);
    const float grip = Segment(p, {0.36f, -0.28f}, {0.58f, -0.5f}, 0.05f);
    return With(Hex(0xffd446), cover(std::min(guard, grip)));
  });
  return painter.Finish();
}

}  // namespace
}  // namespace hb

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: hushblade-icon FILE [SIZE]\n");
    return 2;
  }
  int size = 256;
  if (argc == 3) {
    const std::string_view text = argv[2];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
      std::fprintf(stderr, "hushblade-icon: SIZE: expected a whole number from 16 to 1024, got '%s'\n", argv[2]);
      return 2;
    }
  }
  const hb::CpuTexture icon = hb::DrawIcon(size);
  if (stbi_write_png(argv[1], icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4) == 0) {
    std::fprintf(stderr, "hushblade-icon: %s: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
