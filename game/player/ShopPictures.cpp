/*
 * Draws the skill and weapon pictures from signed distances, which are negative inside a shape. A
 * picture is a list of coloured parts in picture units; Paint lays one outline around their union
 * and then covers it with the parts in list order, so the order decides what hides what. Weapons
 * are modelled upright and turned as a whole where needed, while an emblem is added on top of its
 * badge's discs. Combining shapes follows one pattern: min joins them, max keeps what they share,
 * and max with a negated distance cuts a hole.
 */
#include "game/player/ShopPictures.h"

#include "game/ui/UiPainter.h"

#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace hb::ShopPictures {
namespace {

using namespace UiPictures;
constexpr float kPi = std::numbers::pi_v<float>;

// A shape as a signed distance in picture units ([-1, 1], y up).
using Shape = std::function<float(const Vector2&)>;

// One flat-coloured piece of a picture; pieces cover the ones before them.
struct Part {
  Shape shape;
  Vector3 color;
};

// Turns counter-clockwise for positive angles, as y points up: (0, 1) turned by -kPi / 4 becomes
// about (0.71, 0.71).
Vector2 Rotate(const Vector2& p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// `shape` turned by `radians` about the origin, then moved by `offset`.
Shape Placed(Shape shape, float radians, const Vector2& offset) {
  // Carries the sample point back instead of moving the shape, so the steps run in reverse: first
  // the offset is undone, then the turn. Neither changes lengths, so outlines keep their width.
  return [shape = std::move(shape), radians, offset](const Vector2& p) { return shape(Rotate(p - offset, -radians)); };
}

// Keeps the order of the parts, and with it which one covers which.
std::vector<Part> Placed(const std::vector<Part>& parts, float radians, const Vector2& offset = {0, 0}) {
  std::vector<Part> placed;
  for (const Part& part : parts) placed.push_back({Placed(part.shape, radians, offset), part.color});
  return placed;
}

const Vector3 kOutline = Hex(0x1E1234);

// The parts over one outline that follows all of them, `outlineWidth` wide.
CpuTexture Paint(int size, const std::vector<Part>& parts, float outlineWidth) {
  Painter paint(size, size);
  paint.Layer([&](const Vector2& p) {
    // The smallest distance is that to the union of the parts. Taking outlineWidth off it grows
    // the union on all sides; the parts painted afterwards hide everything but this border.
    float d = std::numeric_limits<float>::infinity();
    for (const Part& part : parts) d = std::min(d, part.shape(p));
    return With(kOutline, paint.Cover(d - outlineWidth));
  });
  for (const Part& part : parts)
    paint.Layer([&](const Vector2& p) { return With(part.color, paint.Cover(part.shape(p))); });
  return paint.Finish();
}

// A blade along +y from `base` to `tip`, `halfWidth` across, its point cut on
// the right (single-edged) or on both sides.
Shape Blade(float base, float tip, float halfWidth, bool doubleEdged) {
  // A box trimmed by slanted planes through the tip. The cut takes the last 40% of the length: the
  // knife, 1.02 long, narrows from y = 0.82 - 0.408 = 0.412 upwards. The normal (cut, halfWidth)
  // is perpendicular to the line from the tip to that point on the side. For a single edge the
  // second plane is the box's own left side and removes nothing.
  return [=](const Vector2& p) {
    const float length = tip - base;
    float d = Box(p, {0, base + length / 2}, {halfWidth, length / 2});
    const float cut = length * 0.4f;
    const Vector2 right = glm::normalize(Vector2(cut, halfWidth));
    d = std::max(d, glm::dot(p - Vector2(0, tip), right));
    const Vector2 left = doubleEdged ? Vector2(-right.x, right.y) : Vector2(-1, 0);
    return std::max(d, glm::dot(p - Vector2(doubleEdged ? 0 : -halfWidth, doubleEdged ? tip : 0), left));
  };
}

Shape RoundBox(const Vector2& centre, const Vector2& half, float radius) {
  // The box is shrunk by the radius and grown back, so `half` is the full extent, corners
  // included: {0.22, 0.05} with radius 0.03 starts from {0.19, 0.02}. The radius must not exceed
  // the smaller half extent.
  return [=](const Vector2& p) { return Box(p, centre, half - Vector2(radius)) - radius; };
}
Shape Disc(const Vector2& centre, float radius) {
  return [=](const Vector2& p) { return Circle(p, centre, radius); };
}
Shape Bar(const Vector2& a, const Vector2& b, float halfWidth) {
  return [=](const Vector2& p) { return Segment(p, a, b, halfWidth); };
}

// ---- the weapons, upright, point at +y, within [-0.85, 0.85] ----

std::vector<Part> Knife() {
  return {{Blade(-0.2f, 0.82f, 0.14f, false), Hex(0xDDE6EE)},
          {Bar({0.02f, -0.1f}, {0.02f, 0.55f}, 0.025f), Hex(0xFFFFFF)},
          {RoundBox({0, -0.22f}, {0.22f, 0.05f}, 0.03f), Hex(0x5A6170)},
          {RoundBox({0, -0.55f}, {0.09f, 0.3f}, 0.05f), Hex(0x9B5A2E)}};
}

std::vector<Part> Shuriken() {
  const Shape star = [](const Vector2& p) {
    // Folding the point into one quadrant lets a single line describe all four sides of each
    // rhombus.
    const Vector2 q = glm::abs(p);
    // The bracket grows by about 4.3 per unit across the edge; times 0.22 that is roughly 1, close
    // enough to a real distance for the outline to keep its width.
    const float upright = (q.x / 0.24f + q.y / 0.86f - 1) * 0.22f;
    const float flat = (q.x / 0.86f + q.y / 0.24f - 1) * 0.22f;
    return std::max(std::min(upright, flat), -Circle(p, {0, 0}, 0.09f));
  };
  const Shape ring = [](const Vector2& p) { return std::max(Circle(p, {0, 0}, 0.2f), -Circle(p, {0, 0}, 0.09f)); };
  // The points lie on the diagonals here; WeaponAvatar's opposite turn brings them back onto the
  // axes.
  return Placed({{star, Hex(0xC9D3DE)}, {ring, Hex(0x4A5060)}}, kPi / 4);
}

std::vector<Part> Meat() {
  // The bone comes first so that the meat covers its upper end.
  return {{Bar({0, -0.2f}, {0, -0.62f}, 0.08f), Hex(0xFFF6E6)},
          {Disc({-0.1f, -0.7f}, 0.1f), Hex(0xFFF6E6)},
          {Disc({0.1f, -0.7f}, 0.1f), Hex(0xFFF6E6)},
          {[](const Vector2& p) {
             return std::min(Circle(p, {0, 0.32f}, 0.42f), Segment(p, {0, 0.3f}, {0, -0.2f}, 0.2f));
           },
           Hex(0xC0602A)},
          {Disc({-0.13f, 0.44f}, 0.12f), Hex(0xE58A4A)}};
}

std::vector<Part> DualKnife() {
  // The two knives lean about 24 degrees each way and cross above the centre, the second on top.
  // They are turned, not mirrored, so each blade is cut on its own right side.
  std::vector<Part> parts = Placed(Knife(), 0.42f, {0.12f, 0.02f});
  for (Part& part : Placed(Knife(), -0.42f, {-0.12f, 0.02f})) parts.push_back(std::move(part));
  return parts;
}

std::vector<Part> Dagger() {
  return {{Blade(-0.2f, 0.85f, 0.12f, true), Hex(0xBFD4F2)},
          {Bar({0, -0.12f}, {0, 0.6f}, 0.02f), Hex(0x8FA8CC)},
          {RoundBox({0, -0.22f}, {0.3f, 0.055f}, 0.04f), Hex(0xF2B632)},
          {RoundBox({0, -0.47f}, {0.07f, 0.2f}, 0.04f), Hex(0x3D2B5A)},
          {Disc({0, -0.72f}, 0.1f), Hex(0xF2B632)}};
}

std::vector<Part> Axe() {
  const Shape head = [](const Vector2& p) { return std::max(Circle(p, {0.04f, 0.45f}, 0.42f), 0.02f - p.x); };
  const Shape edge = [](const Vector2& p) {
    // The middle term drops everything nearer than 0.3 to the head's centre, which leaves a bright
    // rim from 0.3 to 0.42.
    return std::max({Circle(p, {0.04f, 0.45f}, 0.42f), 0.3f - Circle(p, {0.04f, 0.45f}, 0.0f), 0.02f - p.x});
  };
  return {{Bar({0, -0.82f}, {0, 0.72f}, 0.075f), Hex(0xA86A3A)},
          {RoundBox({-0.08f, 0.45f}, {0.12f, 0.14f}, 0.04f), Hex(0x7C8594)},
          {head, Hex(0xD5DDE6)},
          {edge, Hex(0xF7FAFC)}};
}

// The cases must follow the order of kThrowWeaponNames; index 0 and any unknown one give the
// knife.
std::vector<Part> Weapon(int32_t weaponIndex) {
  switch (weaponIndex) {
    case 1: return Shuriken();
    case 2: return Meat();
    case 3: return DualKnife();
    case 4: return Dagger();
    case 5: return Axe();
    default: return Knife();
  }
}

// ---- the skills' emblems, white on the badge's disc ----

const Vector3 kEmblem = Hex(0xFFFFFF);

std::vector<Part> Eye(const Vector3& disc) {
  const Shape lens = [](const Vector2& p) {
    // Two circles of radius 0.82, centred 0.5 above and below, overlap in a lens 0.32 high and
    // about 0.65 wide to each side of the centre.
    return std::max(Circle(p, {0, -0.5f}, 0.82f), Circle(p, {0, 0.5f}, 0.82f));
  };
  // The stroke is drawn twice: first at double width in the disc's colour, which clears a gap
  // through the eye, then in white.
  return {{lens, kEmblem},
          {Disc({0, 0}, 0.22f), Hex(0x5B36B8)},
          {Disc({0, 0}, 0.1f), kOutline},
          {Bar({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f), disc},
          {Bar({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.065f), kEmblem}};
}

std::vector<Part> Shield() {
  const Shape shield = [](const Vector2& p) {
    // Each arc reaches 0.694 - 0.244 = 0.45 sideways at y = 0.05, exactly the box's half width, so
    // the sides run on without a step. The arcs meet in a point near y = -0.6; above, they would
    // rise past the box, hence the cut at 0.55.
    const float point = std::max(Circle(p, {0.244f, 0.05f}, 0.694f), Circle(p, {-0.244f, 0.05f}, 0.694f));
    return std::max(std::min(Box(p, {0, 0.3f}, {0.45f, 0.25f}), point), p.y - 0.55f);
  };
  const Shape band = [shield](const Vector2& p) { return std::max(shield(p), std::fabs(p.x) - 0.07f); };
  return {{shield, Hex(0xEAF3FF)}, {band, Hex(0x9CC6FF)}};
}

std::vector<Part> CoinsX3() {
  std::vector<Part> parts;
  // Stacked from the bottom up, as each coin slightly overlaps the one below: they are 0.2 high
  // but only 0.18 apart.
  for (const float y : {-0.42f, -0.24f, -0.06f}) {
    parts.push_back({RoundBox({-0.22f, y}, {0.34f, 0.1f}, 0.08f), Hex(0xD9901A)});
    parts.push_back({RoundBox({-0.22f, y + 0.03f}, {0.3f, 0.05f}, 0.05f), Hex(0xFFD23F)});
  }
  const Shape x = [](const Vector2& p) {
    return std::min(Segment(p, {0.12f, 0.14f}, {0.3f, 0.38f}, 0.05f), Segment(p, {0.12f, 0.38f}, {0.3f, 0.14f}, 0.05f));
  };
  const Shape three = [](const Vector2& p) {
    // The centres are 0.2 apart, twice the radius, so the two arcs of the digit meet at y = 0.34.
    return std::min(OpenRing(p, {0.5f, 0.44f}, 0.1f, 0.045f, kPi * 0.75f, kPi * 1.45f),
                    OpenRing(p, {0.5f, 0.24f}, 0.1f, 0.045f, kPi * 0.55f, kPi * 1.25f));
  };
  parts.push_back({x, kEmblem});
  parts.push_back({three, kEmblem});
  return parts;
}

std::vector<Part> HaloHeart() {
  const Shape heart = [](const Vector2& p) {
    // The square stands on its corner and gives the heart its lower point, at about -0.12 - 0.42 =
    // -0.54; the two discs round off its upper sides.
    const Vector2 q = Rotate(p - Vector2(0, -0.12f), kPi / 4);
    return std::min({Circle(p, {-0.2f, 0.05f}, 0.27f), Circle(p, {0.2f, 0.05f}, 0.27f), Box(q, {0, 0}, {0.3f, 0.3f})});
  };
  const Shape halo = [](const Vector2& p) {
    // Dividing by the radii turns the ellipse into a unit circle, and the factor 0.1 restores the
    // scale of the short axis only. The band is therefore 0.035 to either side at top and bottom
    // but 0.126 at the left and right ends.
    return std::fabs(glm::length((p - Vector2(0, 0.55f)) / Vector2(0.36f, 0.1f)) - 1) * 0.1f - 0.035f;
  };
  return {{heart, kEmblem}, {halo, Hex(0xFFD84A)}};
}

std::vector<Part> WingedSandal() {
  return {{Bar({-0.38f, 0.02f}, {-0.8f, 0.36f}, 0.08f), kEmblem},
          {Bar({-0.38f, -0.04f}, {-0.84f, 0.14f}, 0.07f), kEmblem},
          {Bar({-0.38f, -0.1f}, {-0.78f, -0.06f}, 0.06f), kEmblem},
          {RoundBox({0.02f, -0.3f}, {0.5f, 0.09f}, 0.06f), Hex(0x8A4B22)},
          {Bar({-0.22f, -0.2f}, {0.04f, 0.2f}, 0.06f), Hex(0xF5D6A0)},
          {Bar({0.14f, -0.2f}, {0.24f, 0.12f}, 0.06f), Hex(0xF5D6A0)}};
}

Vector3 SkillColor(Skill skill) {
  switch (skill) {
    case Skill::Invisibility: return Hex(0x8A5CF6);
    case Skill::Armor: return Hex(0x2F8CF0);
    case Skill::MoneyX3: return Hex(0x2BB673);
    case Skill::Revive: return Hex(0xF0506E);
    case Skill::HermesSandals: return Hex(0xFF8A1F);
  }
  // Reached only by a value outside the enumeration; Emblem falls back to the same skill, so
  // colour and emblem still match.
  return Hex(0x8A5CF6);
}

std::vector<Part> Emblem(Skill skill, const Vector3& disc) {
  switch (skill) {
    case Skill::Invisibility: return Eye(disc);
    case Skill::Armor: return Shield();
    case Skill::MoneyX3: return CoinsX3();
    case Skill::Revive: return HaloHeart();
    case Skill::HermesSandals: return WingedSandal();
  }
  return Eye(disc);
}

}  // namespace

CpuTexture SkillAvatar(Skill skill, int size) {
  const Vector3 disc = SkillColor(skill);
  // The smaller disc sits 0.04 higher, so the darker one shows as a rim 0.06 wide at the top and
  // 0.14 at the bottom. With the outline the badge reaches 0.96, just inside the picture.
  std::vector<Part> parts{{Disc({0, 0}, 0.9f), disc * 0.8f}, {Disc({0, 0.04f}, 0.8f), disc}};
  for (Part& part : Emblem(skill, disc)) parts.push_back(std::move(part));
  return Paint(size, parts, 0.06f);
}

CpuTexture WeaponAvatar(int32_t weaponIndex, int size) {
  return Paint(size, Placed(Weapon(weaponIndex), -kPi / 4), 0.06f);
}

// The wider outline makes up for the smaller picture: 0.1 at 96 pixels and 0.06 at 160 both come
// to 4.8 pixels.
CpuTexture WeaponAmmo(int32_t weaponIndex, int size) { return Paint(size, Weapon(weaponIndex), 0.1f); }

}  // namespace hb::ShopPictures
