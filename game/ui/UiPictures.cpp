/*
 * Draws each picture by stacking layers on a square Painter. A layer turns a signed distance,
 * negative inside the shape, into edge coverage and pairs it with a colour. Later layers cover
 * earlier ones, so the order of the Layer calls is part of each picture. Within a shape, min joins
 * parts, max with a negated distance cuts a hole, and subtracting a constant grows the outline.
 * Finish comes last, because it moves the texture out of the painter.
 */
#include "game/ui/UiPictures.h"

#include "engine/core/Math.h"
#include "game/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hb::UiPictures {

namespace {

// A five-pointed star of outer radius r; rf sets how deep the notches are.
float Star5(Vector2 p, float r, float rf) {
  // The cosine and sine of 36 degrees: k1 and its mirror k2 are the normals of the fold lines.
  // Reflecting p across them and across the vertical axis brings all five points onto one half of
  // the top point, so a single edge has to be measured.
  const Vector2 k1(0.809016994f, -0.587785252f);
  const Vector2 k2(-k1.x, k1.y);
  p.x = std::fabs(p.x);
  p -= 2 * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2 * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::fabs(p.x);
  p.y -= r;
  // The edge's direction from the tip, which the line above moved to the origin. It ends at h = r,
  // on a notch at radius rf * r: for r = 0.92 and rf = 0.5 the notches lie 0.46 from the centre.
  const Vector2 ba = rf * Vector2(-k1.y, k1.x) - Vector2(0, 1);
  const float h = Math::Clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  // The cross product tells the side of the edge: at the star's centre it is negative, which makes
  // the distance negative inside.
  return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y > 0 ? 1.0f : -1.0f);
}

// An equilateral triangle pointing right, of circumradius r, centred.
float TriangleRight(const Vector2& p, float r) {
  // Three half-planes; the largest distance is a good enough field for a fill.
  const float d0 = -p.x - r * 0.5f;
  // The slanted edges have normals 60 degrees above and below the x axis. Every edge lies r / 2
  // from the centre, so all three corners come out at distance r, the right one at (r, 0).
  const float d1 = glm::dot(p, Vector2(0.5f, 0.8660254f)) - r * 0.5f;
  const float d2 = glm::dot(p, Vector2(0.5f, -0.8660254f)) - r * 0.5f;
  return std::max({d0, d1, d2});
}

// A dollar sign about 1.3 points tall: an S of two open rings and a bar.
float Dollar(const Vector2& p) {
  constexpr float kPi = std::numbers::pi_v<float>;
  constexpr float r = 0.2f, w = 0.075f;
  // The rings touch at the origin, where the upper one ends and the lower one begins, and that
  // joins them into one stroke. The lower gap is the upper one turned by half a circle.
  const float upper = OpenRing(p, {0, r}, r, w, -kPi * 0.5f, kPi * 0.12f);
  const float lower = OpenRing(p, {0, -r}, r, w, kPi * 0.5f, kPi * 1.12f);
  const float bar = Segment(p, {0, -0.62f}, {0, 0.62f}, w * 0.75f);
  return std::min({upper, lower, bar});
}

}  // namespace

CpuTexture Coin(int diameter) {
  Painter paint(diameter, diameter);
  paint.Layer([&](const Vector2& p) { return With(Hex(0xC7771A), paint.Cover(Circle(p, {0, 0}, 0.98f))); });
  // The face sits 0.04 above the rim's centre, so the rim shows 0.10 wide at the top and 0.18 at
  // the bottom, which gives the coin thickness.
  paint.Layer([&](const Vector2& p) {
    const Vector3 face = glm::mix(Hex(0xF2A81D), Hex(0xFFE066), Math::Clamp01(p.y * 0.5f + 0.6f));
    return With(face, paint.Cover(Circle(p, {0, 0.04f}, 0.84f)));
  });
  // The inner ring, a shade darker than the face.
  paint.Layer([&](const Vector2& p) {
    // The absolute value turns the disc's distance into a distance from its edge, leaving a band
    // 0.07 wide.
    return With(Hex(0xE08E12), paint.Cover(std::fabs(Circle(p, {0, 0.04f}, 0.66f)) - 0.035f) * 0.85f);
  });
  // A soft shine at the top left.
  paint.Layer([&](const Vector2& p) {
    // Opacity grows with depth inside the circle instead of stopping at an edge: 0 at the border,
    // 0.2 * 4 * 0.55 = 0.44 in the middle.
    const float d = Circle(p, {-0.32f, 0.42f}, 0.2f);
    return With(Vector3(1), Math::Clamp01(-d * 4) * 0.55f);
  });
  // The stamp: a light edge below and right, the dark sign over it.
  const Vector2 emboss(0.03f, -0.04f);
  // This must come before the dark sign, which then hides all of it but the shifted edge.
  paint.Layer([&](const Vector2& p) { return With(Hex(0xFFF3B0), paint.Cover(Dollar(p - emboss))); });
  paint.Layer([&](const Vector2& p) { return With(Hex(0xB8650E), paint.Cover(Dollar(p))); });
  return paint.Finish();
}

CpuTexture Star(int size) {
  Painter paint(size, size);
  const Vector2 centre(0, -0.06f);
  // Taking 0.06 off the distance grows the star and rounds its tips. The star is set 0.06 low
  // because its top point reaches further from the centre than its lower ones do.
  paint.Layer(
      [&](const Vector2& p) { return With(Hex(0xD9650B), paint.Cover(Star5(p - centre, 0.92f, 0.5f) - 0.06f)); });
  paint.Layer([&](const Vector2& p) {
    const Vector3 fill = glm::mix(Hex(0xFFB020), Hex(0xFFF07A), Math::Clamp01(p.y * 0.6f + 0.55f));
    return With(fill, paint.Cover(Star5(p - centre, 0.74f, 0.5f) - 0.04f));
  });
  // The upper left half of the face catches the light.
  paint.Layer([&](const Vector2& p) {
    // The same shape as the fill, so the highlight cannot spill onto the rim.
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
    // The angle counted in ray spacings, from 0 to rayCount. The count is whole, so the pattern
    // meets itself where the angle wraps round.
    const float turns = (std::atan2(p.y, p.x) / (2 * std::numbers::pi_v<float>)+0.5f) * rayCount;
    const float across = std::fabs(turns - std::floor(turns) - 0.5f) * 2;  // 0 mid-ray .. 1 between
    // A ray is solid while across is below about 0.38 and gone from 0.55 on; the slope between
    // softens its sides.
    const float ray = Math::Clamp01((0.55f - across) * 6);
    const float fade = (1 - r) * (1 - r);
    // The last factor fades the rays in up to r = 1/6, hiding the crowded point where they all
    // meet.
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
  // The box ends at y = -0.62 and the bite circles reach up to -0.56, so the hem is cut 0.06 deep.
  const auto body = [](const Vector2& p) {
    const float head = Circle(p, {0, 0.2f}, 0.62f);
    float shape = std::min(head, Box(p, {0, -0.2f}, {0.62f, 0.42f}));
    // The wavy hem: three bites out of the bottom edge.
    for (float x : {-0.41f, 0.0f, 0.41f}) shape = std::max(shape, -Circle(p, {x, -0.72f}, 0.16f));
    return shape;
  };
  paint.Layer([&](const Vector2& p) {
    float shape = body(p);
    // The eyes are ellipses: dividing by the two radii makes each a unit circle, and the factor
    // 0.11 brings the result back to roughly canvas units for Cover.
    for (float x : {-0.22f, 0.22f})
      shape = std::max(shape, -(glm::length((p - Vector2(x, 0.22f)) / Vector2(0.11f, 0.16f)) - 1) * 0.11f);
    return With(Vector3(1), paint.Cover(shape));
  });
  return paint.Finish();
}

CpuTexture Crosshair(int size) {
  Painter paint(size, size);
  paint.Layer([&](const Vector2& p) {
    // A band from radius 0.525 to 0.675; the ticks below run from 0.32 to 0.95 and so cross it.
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

CpuTexture DropArrow(int size) {
  Painter paint(size, size);
  paint.Layer([&](const Vector2& p) {
    float shape = Segment(p, {0, 0.8f}, {0, -0.1f}, 0.11f);
    shape = std::min(shape, Segment(p, {0, -0.4f}, {-0.42f, 0.02f}, 0.11f));
    shape = std::min(shape, Segment(p, {0, -0.4f}, {0.42f, 0.02f}, 0.11f));
    // The ground line's top is at -0.69 and the arrow head's lowest point at -0.51, which keeps a
    // gap between them.
    shape = std::min(shape, Segment(p, {-0.7f, -0.78f}, {0.7f, -0.78f}, 0.09f));
    return With(Vector3(1), paint.Cover(shape));
  });
  return paint.Finish();
}

CpuTexture PointingHand(int size) {
  Painter paint(size, size);
  const auto hand = [](const Vector2& p) {
    // Shrinking the distance by 0.14 rounds the palm's corners and brings its half size to 0.44.
    float shape = Box(p, {0.02f, -0.42f}, {0.3f, 0.3f}) - 0.14f;                   // palm
    shape = std::min(shape, Segment(p, {-0.06f, -0.2f}, {-0.06f, 0.72f}, 0.13f));  // index finger
    for (float x : {0.14f, 0.31f}) shape = std::min(shape, Segment(p, {x, -0.25f}, {x, 0.05f}, 0.11f));
    shape = std::min(shape, Segment(p, {-0.3f, -0.45f}, {-0.52f, -0.12f}, 0.11f));  // thumb
    return shape;
  };
  // The outline is the whole hand grown by 0.07 and painted first; the white hand then leaves just
  // that border visible. With it the picture spans y from -0.93 to 0.92, inside the canvas.
  paint.Layer([&](const Vector2& p) { return With(Hex(0x1E1234), paint.Cover(hand(p) - 0.07f)); });
  paint.Layer([&](const Vector2& p) { return With(Vector3(1), paint.Cover(hand(p))); });
  return paint.Finish();
}

}  // namespace hb::UiPictures
