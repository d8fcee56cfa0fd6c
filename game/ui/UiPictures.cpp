#include "game/ui/UiPictures.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hb::UiPictures {

namespace {

// A picture under construction: layers are composited front over back.
class Painter {
 public:
  explicit Painter(int width, int height) {
    texture_.width = std::max(width, 1);
    texture_.height = std::max(height, 1);
    texture_.rgba.assign(static_cast<size_t>(texture_.width) * texture_.height * 4, 0);
    premultiplied_.assign(static_cast<size_t>(texture_.width) * texture_.height, Vector4(0));
  }

  // Paints every pixel: `shade(p)` gives a straight colour and its coverage
  // (alpha) at p, where p runs over [-1, 1] on both axes, y up.
  template <typename Shade>
  void Layer(const Shade& shade) {
    for (int y = 0; y < texture_.height; ++y)
      for (int x = 0; x < texture_.width; ++x) {
        const Vector4 c = shade(Point(x, y));
        if (c.w <= 0) continue;
        Vector4& dst = premultiplied_[static_cast<size_t>(y) * texture_.width + x];
        const float a = Math::Clamp01(c.w);
        dst = Vector4(Vector3(c) * a, a) + dst * (1 - a);
      }
  }

  // Canvas point of a pixel centre, [-1, 1], y up.
  Vector2 Point(int x, int y) const {
    return {(x + 0.5f) / texture_.width * 2 - 1, 1 - (y + 0.5f) / texture_.height * 2};
  }
  // One pixel in point units, for anti-aliasing.
  float PixelSize() const { return 2.0f / std::min(texture_.width, texture_.height); }
  // Coverage of a shape of signed distance d (negative inside), over one pixel.
  float Cover(float d) const { return Math::Clamp01(0.5f - d / PixelSize()); }

  CpuTexture Finish() {
    for (size_t i = 0; i < premultiplied_.size(); ++i) {
      const Vector4 c = premultiplied_[i];
      // Transparent pixels keep a colour near their neighbours' so filtering
      // leaves no dark fringe; white is close enough for these shapes.
      const Vector3 rgb = c.w > 0 ? Vector3(c) / c.w : Vector3(1);
      for (int k = 0; k < 3; ++k)
        texture_.rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(Math::Clamp01(rgb[k]) * 255));
      texture_.rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(Math::Clamp01(c.w) * 255));
    }
    return std::move(texture_);
  }

 private:
  CpuTexture texture_;
  std::vector<Vector4> premultiplied_;
};

Vector4 With(const Vector3& rgb, float alpha) { return Vector4(rgb, alpha); }
Vector3 Hex(int rgb) { return Vector3((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) / 255.0f; }

float Circle(const Vector2& p, const Vector2& centre, float radius) { return glm::length(p - centre) - radius; }

float Box(const Vector2& p, const Vector2& centre, const Vector2& half) {
  const Vector2 q = glm::abs(p - centre) - half;
  return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

// Distance to the segment a-b, minus a half width.
float Segment(const Vector2& p, const Vector2& a, const Vector2& b, float halfWidth) {
  const Vector2 pa = p - a, ba = b - a;
  const float h = Math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - halfWidth;
}

// A five-pointed star of outer radius r; rf sets how deep the notches are.
float Star5(Vector2 p, float r, float rf) {
  const Vector2 k1(0.809016994f, -0.587785252f);
  const Vector2 k2(-k1.x, k1.y);
  p.x = std::fabs(p.x);
  p -= 2 * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2 * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::fabs(p.x);
  p.y -= r;
  const Vector2 ba = rf * Vector2(-k1.y, k1.x) - Vector2(0, 1);
  const float h = Math::Clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y > 0 ? 1.0f : -1.0f);
}

// An equilateral triangle pointing right, of circumradius r, centred.
float TriangleRight(const Vector2& p, float r) {
  // Three half-planes; the largest distance is a good enough field for a fill.
  const float d0 = -p.x - r * 0.5f;
  const float d1 = glm::dot(p, Vector2(0.5f, 0.8660254f)) - r * 0.5f;
  const float d2 = glm::dot(p, Vector2(0.5f, -0.8660254f)) - r * 0.5f;
  return std::max({d0, d1, d2});
}

// A ring of radius r and half width w round `centre`, open over the sector
// from angle `gapFrom` to `gapTo` (radians, counter-clockwise), with round ends.
float OpenRing(const Vector2& p, const Vector2& centre, float r, float w, float gapFrom, float gapTo) {
  const Vector2 q = p - centre;
  float angle = std::atan2(q.y, q.x);
  while (angle < gapFrom) angle += 2 * std::numbers::pi_v<float>;
  if (angle > gapTo) return std::fabs(glm::length(q) - r) - w;
  const Vector2 end0 = centre + r * Vector2(std::cos(gapFrom), std::sin(gapFrom));
  const Vector2 end1 = centre + r * Vector2(std::cos(gapTo), std::sin(gapTo));
  return std::min(glm::length(p - end0), glm::length(p - end1)) - w;
}

// A dollar sign about 1.3 points tall: an S of two open rings and a bar.
float Dollar(const Vector2& p) {
  constexpr float kPi = std::numbers::pi_v<float>;
  constexpr float r = 0.2f, w = 0.075f;
  const float upper = OpenRing(p, {0, r}, r, w, -kPi * 0.5f, kPi * 0.12f);
  const float lower = OpenRing(p, {0, -r}, r, w, kPi * 0.5f, kPi * 1.12f);
  const float bar = Segment(p, {0, -0.62f}, {0, 0.62f}, w * 0.75f);
  return std::min({upper, lower, bar});
}

}  // namespace

CpuTexture Coin(int diameter) {
  Painter paint(diameter, diameter);
  paint.Layer([&](const Vector2& p) { return With(Hex(0xC7771A), paint.Cover(Circle(p, {0, 0}, 0.98f))); });
  paint.Layer([&](const Vector2& p) {
    const Vector3 face = glm::mix(Hex(0xF2A81D), Hex(0xFFE066), Math::Clamp01(p.y * 0.5f + 0.6f));
    return With(face, paint.Cover(Circle(p, {0, 0.04f}, 0.84f)));
  });
  // The inner ring, a shade darker than the face.
  paint.Layer([&](const Vector2& p) {
    return With(Hex(0xE08E12), paint.Cover(std::fabs(Circle(p, {0, 0.04f}, 0.66f)) - 0.035f) * 0.85f);
  });
  // A soft shine at the top left.
  paint.Layer([&](const Vector2& p) {
    const float d = Circle(p, {-0.32f, 0.42f}, 0.2f);
    return With(Vector3(1), Math::Clamp01(-d * 4) * 0.55f);
  });
  // The stamp: a light edge below and right, the dark sign over it.
  const Vector2 emboss(0.03f, -0.04f);
  paint.Layer([&](const Vector2& p) { return With(Hex(0xFFF3B0), paint.Cover(Dollar(p - emboss))); });
  paint.Layer([&](const Vector2& p) { return With(Hex(0xB8650E), paint.Cover(Dollar(p))); });
  return paint.Finish();
}

CpuTexture Star(int size) {
  Painter paint(size, size);
  const Vector2 centre(0, -0.06f);
  paint.Layer(
      [&](const Vector2& p) { return With(Hex(0xD9650B), paint.Cover(Star5(p - centre, 0.92f, 0.5f) - 0.06f)); });
  paint.Layer([&](const Vector2& p) {
    const Vector3 fill = glm::mix(Hex(0xFFB020), Hex(0xFFF07A), Math::Clamp01(p.y * 0.6f + 0.55f));
    return With(fill, paint.Cover(Star5(p - centre, 0.74f, 0.5f) - 0.04f));
  });
  // The upper left half of the face catches the light.
  paint.Layer([&](const Vector2& p) {
    const float inside = paint.Cover(Star5(p - centre, 0.74f, 0.5f) - 0.04f);
    return With(Vector3(1), inside * (p.x - p.y < -0.1f ? 0.28f : 0.0f));
  });
  return paint.Finish();
}

CpuTexture Rays(int size, int rayCount) {
  Painter paint(size, size);
  paint.Layer([&](const Vector2& p) {
    const float r = glm::length(p);
    if (r >= 1) return Vector4(0);
    const float turns = (std::atan2(p.y, p.x) / (2 * std::numbers::pi_v<float>)+0.5f) * rayCount;
    const float across = std::fabs(turns - std::floor(turns) - 0.5f) * 2;  // 0 mid-ray .. 1 between
    const float ray = Math::Clamp01((0.55f - across) * 6);
    const float fade = (1 - r) * (1 - r);
    return With(Vector3(1), ray * fade * Math::Clamp01(r * 6));
  });
  return paint.Finish();
}

CpuTexture PlayIcon(int size) {
  Painter paint(size, size);
  paint.Layer([&](const Vector2& p) {
    return With(Vector3(1), paint.Cover(TriangleRight(p - Vector2(0.12f, 0), 1.3f) - 0.08f));
  });
  return paint.Finish();
}

CpuTexture Ghost(int size) {
  Painter paint(size, size);
  const auto body = [](const Vector2& p) {
    const float head = Circle(p, {0, 0.2f}, 0.62f);
    float shape = std::min(head, Box(p, {0, -0.2f}, {0.62f, 0.42f}));
    // The wavy hem: three bites out of the bottom edge.
    for (float x : {-0.41f, 0.0f, 0.41f}) shape = std::max(shape, -Circle(p, {x, -0.72f}, 0.16f));
    return shape;
  };
  paint.Layer([&](const Vector2& p) {
    float shape = body(p);
    for (float x : {-0.22f, 0.22f})
      shape = std::max(shape, -(glm::length((p - Vector2(x, 0.22f)) / Vector2(0.11f, 0.16f)) - 1) * 0.11f);
    return With(Vector3(1), paint.Cover(shape));
  });
  return paint.Finish();
}

CpuTexture Crosshair(int size) {
  Painter paint(size, size);
  paint.Layer([&](const Vector2& p) {
    float shape = std::fabs(Circle(p, {0, 0}, 0.6f)) - 0.075f;
    shape = std::min(shape, Segment(p, {0, 0.32f}, {0, 0.95f}, 0.07f));
    shape = std::min(shape, Segment(p, {0, -0.32f}, {0, -0.95f}, 0.07f));
    shape = std::min(shape, Segment(p, {0.32f, 0}, {0.95f, 0}, 0.07f));
    shape = std::min(shape, Segment(p, {-0.32f, 0}, {-0.95f, 0}, 0.07f));
    shape = std::min(shape, Circle(p, {0, 0}, 0.1f));
    return With(Vector3(1), paint.Cover(shape));
  });
  return paint.Finish();
}

}  // namespace hb::UiPictures
