#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace hb::stagegen {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
  float x = 0, y = 0;
};

// A small RGBA picture with alpha-blended drawing in pixel coordinates
// (x right, y down), enough for the designers' top-down stage maps.
class Canvas {
 public:
  Canvas(int width, int height, Color background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Color At(int x, int y) const;

  void FillRect(float x0, float y0, float x1, float y1, Color color);
  // Any simple polygon (even-odd rule).
  void FillPolygon(const std::vector<Point>& points, Color color);
  void FillCircle(Point center, float radius, Color color);
  void Line(Point a, Point b, float width, Color color);
  void Polyline(const std::vector<Point>& points, float width, Color color, bool closed = false);
  void RectOutline(float x0, float y0, float x1, float y1, float width, Color color);
  // Blocky ASCII text with its top-left corner at `at`, `scale` pixels per font unit.
  void Text(Point at, std::string_view text, float scale, Color color);

  // Writes a PNG; false when the file cannot be written.
  bool WritePng(const std::filesystem::path& file) const;

 private:
  void Blend(int x, int y, Color color);

  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
};

}  // namespace hb::stagegen
