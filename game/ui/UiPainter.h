#pragma once

#include "engine/core/Math.h"
#include "engine/render/CpuTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The drawing kit behind the interface pictures: a painter that composites
// layers given as signed distances in [-1, 1] (y up), and the shapes they are
// made of. Other folders draw their own pictures with it (the skill and
// weapon icons of game/player).
namespace hb::UiPictures {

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

inline Vector4 With(const Vector3& rgb, float alpha) { return Vector4(rgb, alpha); }
inline Vector3 Hex(int rgb) { return Vector3((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) / 255.0f; }

inline float Circle(const Vector2& p, const Vector2& centre, float radius) { return glm::length(p - centre) - radius; }

inline float Box(const Vector2& p, const Vector2& centre, const Vector2& half) {
  const Vector2 q = glm::abs(p - centre) - half;
  return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

// Distance to the segment a-b, minus a half width.
inline float Segment(const Vector2& p, const Vector2& a, const Vector2& b, float halfWidth) {
  const Vector2 pa = p - a, ba = b - a;
  const float h = Math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - halfWidth;
}

// A ring of radius r and half width w round `centre`, open over the sector
// from angle `gapFrom` to `gapTo` (radians, counter-clockwise), with round ends.
inline float OpenRing(const Vector2& p, const Vector2& centre, float r, float w, float gapFrom, float gapTo) {
  const Vector2 q = p - centre;
  float angle = std::atan2(q.y, q.x);
  while (angle < gapFrom) angle += 2 * std::numbers::pi_v<float>;
  if (angle > gapTo) return std::fabs(glm::length(q) - r) - w;
  const Vector2 end0 = centre + r * Vector2(std::cos(gapFrom), std::sin(gapFrom));
  const Vector2 end1 = centre + r * Vector2(std::cos(gapTo), std::sin(gapTo));
  return std::min(glm::length(p - end0), glm::length(p - end1)) - w;
}

}  // namespace hb::UiPictures
