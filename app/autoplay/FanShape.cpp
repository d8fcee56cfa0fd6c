#include "app/autoplay/FanShape.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
  const Vector2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0 ? Math::Clamp01(glm::dot(p - a, ab) / length2) : 0;
  return glm::length(p - (a + ab * t));
}

}  // namespace

void FanShape::Build(const SeenCone& cone, float cutSlack, float extraDegrees) {
  cone_ = cone;
  cutSlack_ = cutSlack;
  extraDegrees_ = extraDegrees;
  turns_ = extraDegrees != 0;
  // The farthest rim point by its squared length: the root of the largest is
  // the largest root.
  float reach2 = 0;
  for (const Vector2& point : cone.rim) reach2 = std::max(reach2, glm::dot(point - cone.apex, point - cone.apex));
  reach_ = std::sqrt(reach2);
  prepared_ = false;
}

void FanShape::Prepare() const {
  if (prepared_) return;
  prepared_ = true;
  const SeenCone& cone = cone_;
  const float cutSlack = cutSlack_;
  forward_ = YawDirection(cone.yaw);
  const size_t n = cone.rim.size();
  rays_.resize(n);
  rayLengths_.resize(n);
  float widestCos = 1;
  for (size_t i = 0; i < n; ++i) {
    rays_[i] = cone.rim[i] - cone.apex;
    rayLengths_[i] = glm::length(rays_[i]);
    if (rayLengths_[i] > 0) widestCos = std::min(widestCos, glm::dot(rays_[i], forward_) / rayLengths_[i]);
  }
  // The widest ray's angle S (0 to 180 degrees) turned on by the extra E:
  // cos and sin of S + E by the sum rule, S's from the dot products above.
  const float extra = extraDegrees_ * Math::kDeg2Rad;
  const float cosE = std::cos(extra), sinE = std::sin(extra);
  const float cosS = Math::Clamp(widestCos, -1, 1), sinS = std::sqrt(1 - cosS * cosS);
  widest_ = {cosS, sinS, false};
  widestTurned_ = {cosS * cosE - sinS * sinE, sinS * cosE + cosS * sinE, false};
  // S + E lies between 0 and 180 + E (E under 180): it reaches all round
  // where its sine has turned negative, or at a sine of 0 with a cosine of -1.
  widestTurned_.allAround = widestTurned_.sin < 0 || (widestTurned_.sin == 0 && widestTurned_.cos < 0);

  // Every point of an open rim edge lies within half the edge of an end,
  // and both ends lie at least reach - cutSlack from the apex.
  openRim_.clear();
  float longestEdge2 = 0;
  for (size_t k = 0; k + 1 < n; ++k) {
    if (rayLengths_[k] < reach_ - cutSlack || rayLengths_[k + 1] < reach_ - cutSlack) continue;
    openRim_.push_back(static_cast<uint32_t>(k));
    const Vector2 edge = rays_[k + 1] - rays_[k];
    longestEdge2 = std::max(longestEdge2, glm::dot(edge, edge));
  }
  openRimClearance_ = reach_ - cutSlack - 0.5f * std::sqrt(longestEdge2);

  ordered_ = n >= 2;
  turn_ = n >= 2 && Cross(rays_[0], rays_[1]) < 0 ? -1.0f : 1.0f;
  for (size_t i = 0; ordered_ && i < n; ++i) {
    ordered_ = glm::dot(rays_[i], forward_) > 0 && (i + 1 == n || turn_ * Cross(rays_[i], rays_[i + 1]) > 0);
  }
}

bool FanShape::OffToTheSide(const Vector2& offset, float distance, float margin, bool turned) const {
  Prepare();
  const Allowance& allowance = turned ? widestTurned_ : widest_;
  // Within the margin of the apex a disc of `margin` spans every angle.
  if (!(distance > margin) || allowance.allAround) return false;
  // The margin's angle B = asin(margin / distance) is at most 90 degrees: the
  // allowance A + B reaches all round when A >= 90 and sin B >= sin A.
  const float sinB = margin / distance;
  if (allowance.cos <= 0 && sinB >= allowance.sin) return false;
  // Off by more than A + B is dot(offset, forward) < distance * cos(A + B).
  const float limit = allowance.cos * std::sqrt(distance * distance - margin * margin) - allowance.sin * margin;
  return glm::dot(offset, forward_) < limit - kAngleTolerance * distance;
}

const Vector2& FanShape::Forward() const {
  Prepare();
  return forward_;
}

float FanShape::SideOfRay(size_t i, const Vector2& q) const { return turn_ * Cross(rays_[i], q); }

bool FanShape::Inside(const Vector2& p) const {
  Prepare();
  if (!ordered_) return InsideByCrossings(p);
  const Vector2 q = p - cone_.apex;
  const size_t last = rays_.size() - 1;
  // The two sides of the fan first: beyond either, outside.
  const float first = SideOfRay(0, q);
  const float end = -SideOfRay(last, q);
  if (first < -kEdgeTolerance * rayLengths_[0] || end < -kEdgeTolerance * rayLengths_[last]) return false;
  if (first <= kEdgeTolerance * rayLengths_[0] || end <= kEdgeTolerance * rayLengths_[last])
    return InsideByCrossings(p);
  // Between rays lo and hi = lo + 1.
  size_t lo = 0, hi = last;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (SideOfRay(mid, q) >= 0 ? lo : hi) = mid;
  }
  // On the apex's side of the rim edge lo -> hi is inside that triangle.
  const Vector2 edge = rays_[hi] - rays_[lo];
  const float across = turn_ * Cross(edge, q - rays_[lo]);
  if (std::abs(across) <= kEdgeTolerance * glm::length(edge)) return InsideByCrossings(p);
  return across > 0;
}

template <typename Visit>
void FanShape::ForEachCrossing(const SeenCone& outline, float y, Visit&& visit) {
  const size_t n = outline.rim.size() + 1;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2& a = i == 0 ? outline.apex : outline.rim[i - 1];
    const Vector2& b = j == 0 ? outline.apex : outline.rim[j - 1];
    if ((a.y > y) != (b.y > y)) visit((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
  }
}

bool FanShape::InsideByCrossings(const Vector2& p) const {
  bool inside = false;
  ForEachCrossing(cone_, p.y, [&](float x) { inside ^= p.x < x; });
  return inside;
}

void FanShape::RowCrossings(const SeenCone& outline, float y, std::vector<float>& out) {
  out.clear();
  ForEachCrossing(outline, y, [&](float x) { out.push_back(x); });
  std::sort(out.begin(), out.end());
}

bool FanShape::NearOpenEdge(const Vector2& p, float margin) const {
  if (cone_.rim.empty()) return false;
  Prepare();
  const Vector2 q = p - cone_.apex;
  // A side is near only where its line is: |cross| is |ray| times the
  // distance from the line.
  const size_t last = rays_.size() - 1;
  const float slack = margin + kEdgeTolerance;
  if (std::abs(Cross(rays_[last], q)) <= slack * rayLengths_[last] &&
      SegmentDistance(p, cone_.apex, cone_.rim.back()) < margin)
    return true;
  if (std::abs(Cross(rays_[0], q)) <= slack * rayLengths_[0] && SegmentDistance(p, cone_.rim[0], cone_.apex) < margin)
    return true;
  // An open rim edge is at least openRimClearance_ from the apex: a point
  // nearer the apex by more than the margin is not near any.
  if (glm::length(q) < openRimClearance_ - slack) return false;
  return std::any_of(openRim_.begin(), openRim_.end(), [&](uint32_t k) {
    // Outside the edge's box grown by the margin it is not near.
    const Vector2& a = rays_[k];
    const Vector2& b = rays_[k + 1];
    if (q.x < std::min(a.x, b.x) - slack || q.x > std::max(a.x, b.x) + slack || q.y < std::min(a.y, b.y) - slack ||
        q.y > std::max(a.y, b.y) + slack)
      return false;
    return SegmentDistance(p, cone_.rim[k + 1], cone_.rim[k]) < margin;
  });
}

}  // namespace hb
