/*
 * Rasterises simple shapes into one RGBA byte buffer and saves it as a PNG. Lines, outlines and
 * circles are turned into polygons and text into small rectangles; both kinds of fill end in
 * Blend, which clips to the picture and mixes the colour in. A later shape covers an earlier one,
 * so the order of calls is the stacking order.
 */
#include "tools/stagegen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

// The image writer and the font are compiled here with internal linkage: the
// renderer library carries its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_easy_font.h>
#include <stb_image_write.h>

namespace hb::stagegen {

// Sizes below 1 are raised to 1, so there is at least one pixel. rgba_ is sized from width_ and
// height_, which must therefore stay declared before it.
Canvas::Canvas(int width, int height, Color background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rgba_(static_cast<size_t>(width_) * height_ * 4) {
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = background.r;
    rgba_[i + 1] = background.g;
    rgba_[i + 2] = background.b;
    rgba_[i + 3] = background.a;
  }
}

// Does no clipping, unlike Blend: the caller keeps x in 0..Width()-1 and y in 0..Height()-1.
Color Canvas::At(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
}

void Canvas::Blend(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  const int a = color.a;
  // Integer mix, rounded down: 200 at alpha 128 over 100 gives (25600 + 12700) / 255 = 150.
  p[0] = static_cast<uint8_t>((color.r * a + p[0] * (255 - a)) / 255);
  p[1] = static_cast<uint8_t>((color.g * a + p[1] * (255 - a)) / 255);
  p[2] = static_cast<uint8_t>((color.b * a + p[2] * (255 - a)) / 255);
  p[3] = static_cast<uint8_t>(std::min(255, a + p[3] * (255 - a) / 255));
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Color color) {
  // Corners may come in either order. The right and bottom edges are left out, so rectangles
  // sharing an edge neither overlap nor leave a gap: x from 1.4 to 3.6 fills columns 1, 2 and 3.
  const int left = std::max(0, static_cast<int>(std::lround(std::min(x0, x1))));
  const int right = std::min(width_, static_cast<int>(std::lround(std::max(x0, x1))));
  const int top = std::max(0, static_cast<int>(std::lround(std::min(y0, y1))));
  const int bottom = std::min(height_, static_cast<int>(std::lround(std::max(y0, y1))));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) Blend(x, y, color);
}

void Canvas::FillPolygon(const std::vector<Point>& points, Color color) {
  if (points.size() < 3) return;
  float minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int top = std::max(0, static_cast<int>(std::floor(minY)));
  const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<float> crossings;
  for (int y = top; y <= bottom; ++y) {
    const float sampleY = static_cast<float>(y) + 0.5f;  // pixel centres
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      // Only edges with ends on different sides of the row count. The same <= on both ends counts
      // a corner lying exactly on the row once where the outline passes through it, which keeps
      // the crossings paired. It also skips level edges, whose division below would be by zero.
      if ((a.y <= sampleY) == (b.y <= sampleY)) continue;
      crossings.push_back(a.x + (sampleY - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel is filled when its centre lies between the two crossings: 2.2 and 5.8 fill pixels
      // 2 to 5.
      const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
      const int to = std::min(width_ - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5f)));
      for (int x = from; x <= to; ++x) Blend(x, y, color);
    }
  }
}

void Canvas::FillCircle(Point center, float radius, Color color) {
  std::vector<Point> points;
  // Two segments per pixel of radius within limits: radius 3 gets 12 rather than 6, radius 40 gets
  // 64 rather than 80.
  const int segments = std::clamp(static_cast<int>(radius * 2), 12, 64);
  for (int i = 0; i < segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
  FillPolygon(points, color);
}

void Canvas::Line(Point a, Point b, float width, Color color) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Points this close give no usable direction, and the division below needs a length above zero.
  if (length < 1e-3f) return;
  const float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
  FillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, color);
}

// Segments are filled one by one, so a translucent colour mixes twice where two of them overlap at
// a bend.
void Canvas::Polyline(const std::vector<Point>& points, float width, Color color, bool closed) {
  for (size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1], width, color);
  if (closed && points.size() > 2) Line(points.back(), points.front(), width, color);
}

void Canvas::RectOutline(float x0, float y0, float x1, float y1, float width, Color color) {
  Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, width, color, true);
}

void Canvas::Text(Point at, std::string_view text, float scale, Color color) {
  // The font routine takes a mutable, zero-terminated string, which a string_view does not
  // promise.
  std::string copy(text);
  std::vector<char> buffer(300 * (copy.size() + 1));  // the font needs about 270 bytes a character
  const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
  // Must match the 16 bytes the font writes per vertex: three floats and four colour bytes. Four
  // vertices make a quad, and 0 and 2 are its opposite corners.
  struct Vertex {
    float x, y, z;
    unsigned char color[4];
  };
  const Vertex* vertices = reinterpret_cast<const Vertex*>(buffer.data());
  for (int q = 0; q < quads; ++q) {
    const Vertex* v = vertices + q * 4;
    FillRect(at.x + v[0].x * scale, at.y + v[0].y * scale, at.x + v[2].x * scale, at.y + v[2].y * scale, color);
  }
}

bool Canvas::WritePng(const std::filesystem::path& file) const {
  return stbi_write_png(file.string().c_str(), width_, height_, 4, rgba_.data(), width_ * 4) != 0;
}

}  // namespace hb::stagegen
