#include "app/autoplay/AutoplayThreats.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

// `v` turned by `degrees` of yaw (towards +x from +z), in the ground plane.
Vector2 TurnYaw(const Vector2& v, float degrees) {
  const float radians = degrees * Math::kDeg2Rad;
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
  const Vector2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0 ? Math::Clamp01(glm::dot(p - a, ab) / length2) : 0;
  return glm::length(p - (a + ab * t));
}

// Inside the fan [apex, rim...], or within `margin` of an edge of it that
// lies in the open (its two sides, and the rim where its rays run their full
// `reach`) on the eye's side of the apex. Where rays end short they end on a wall, and the far side of a
// wall is out of sight however close to it the hero stands.
bool InFan(const SeenCone& cone, const Vector2& forward, const std::vector<bool>& fullLength, const Vector2& p,
           float margin) {
  // Behind the eye nothing is seen, however close.
  if (glm::dot(p - cone.apex, forward) <= 0) return false;
  // Close to the eye the slack narrows with the fan itself.
  margin *= Math::Clamp(glm::length(p - cone.apex) / AutoplayThreats::kFullMarginDistance, 0.2f, 1);
  bool inside = false;
  bool near = false;
  const size_t n = cone.rim.size() + 1;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2& a = i == 0 ? cone.apex : cone.rim[i - 1];
    const Vector2& b = j == 0 ? cone.apex : cone.rim[j - 1];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    if (near || margin <= 0) continue;
    const bool open = i == 0 || j == 0 || (fullLength[i - 1] && fullLength[j - 1]);
    near = open && SegmentDistance(p, a, b) < margin;
  }
  return inside || near;
}

}  // namespace

void AutoplayThreats::Observe(const AutoplayView& view, double now) {
  previous_.swap(tracks_);
  tracks_.clear();
  for (const SeenCone& cone : view.cones) {
    Track track;
    track.cone = cone;
    track.seenAt = now;
    for (const Vector2& point : cone.rim) {
      const Vector2 ray = point - cone.apex;
      track.reach = std::max(track.reach, glm::length(ray));
      track.spread = std::max(track.spread, std::abs(Math::DeltaAngle(cone.yaw, YawOfGround(ray))));
    }
    track.forward = YawDirection(cone.yaw);
    track.fullLength.clear();
    for (const Vector2& point : cone.rim)
      track.fullLength.push_back(glm::length(point - cone.apex) >= track.reach - kCutSlack);
    const auto before =
        std::find_if(previous_.begin(), previous_.end(), [&cone](const Track& old) { return old.cone.id == cone.id; });
    if (before != previous_.end() && now > before->seenAt) {
      const float dt = static_cast<float>(now - before->seenAt);
      const float turn = Math::DeltaAngle(before->cone.yaw, cone.yaw) / dt;
      const Vector2 move = (cone.apex - before->cone.apex) / dt;
      // A jump is not a motion to go on with: the estimate starts again.
      const bool jumped = std::abs(turn) > kMaxTurnRate || glm::length(move) > kMaxSpeed;
      const float weight = before->moving ? kSmoothing : 1.0f;  // the first motion seen is taken whole
      track.moving = !jumped;
      track.turnRate = jumped ? 0 : before->turnRate + (turn - before->turnRate) * weight;
      track.velocity = jumped ? Vector2(0) : before->velocity + (move - before->velocity) * weight;
    }
    tracks_.push_back(std::move(track));
  }
  bushes_ = view.bushes;
  posts_ = view.posts;
}

bool AutoplayThreats::Covers(const Track& track, const Vector2& p, float ahead, float margin) const {
  // Rather than move the fan, carry the point back into the fan's frame of now.
  const Vector2 apexThen = track.cone.apex + track.velocity * ahead;
  const Vector2 offset = TurnYaw(p - apexThen, -track.turnRate * ahead);
  const float outer = track.reach + margin;
  const float distance2 = glm::dot(offset, offset);
  if (distance2 > outer * outer) return false;
  // Well off to the side of the fan (and of the turn a standing guard may
  // make) the outline need not be walked.
  const bool standing = track.cone.guard && glm::length(track.velocity) < kStandingSpeed;
  const float distance = std::sqrt(distance2);
  const float marginAngle = distance > margin ? std::asin(margin / distance) * Math::kRad2Deg : 180;
  // No angle off the axis exceeds 180 degrees: a wider allowance needs no atan2.
  const float allowance = track.spread + marginAngle + (standing ? kStandingGuardSlack : 0);
  if (allowance < 180 && std::abs(Math::DeltaAngle(track.cone.yaw, YawOfGround(offset))) > allowance) return false;
  if (InFan(track.cone, track.forward, track.fullLength, track.cone.apex + offset, margin)) return true;
  if (!standing) return false;
  for (const float turn :
       {-kStandingGuardSlack, -kStandingGuardSlack * 0.5f, kStandingGuardSlack * 0.5f, kStandingGuardSlack})
    if (InFan(track.cone, track.forward, track.fullLength, track.cone.apex + TurnYaw(offset, turn), margin))
      return true;
  return false;
}

bool AutoplayThreats::Seen(const Vector2& p, float ahead, float margin) const {
  if (InBush(p)) return false;
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [&](const Track& track) { return Covers(track, p, ahead, margin); });
}

bool AutoplayThreats::InBush(const Vector2& p) const {
  return std::any_of(bushes_.begin(), bushes_.end(),
                     [&p](const GroundBox& bush) { return bush.Contains(p, kBushInset); });
}

bool AutoplayThreats::NearPost(const Vector2& p) const {
  return std::any_of(posts_.begin(), posts_.end(),
                     [&p](const Vector2& post) { return glm::length(post - p) < kPostRadius; });
}

void AutoplayThreats::FanBounds(std::vector<GroundBox>& out) const {
  out.clear();
  for (const Track& track : tracks_)
    out.push_back({track.cone.apex - Vector2(track.reach), track.cone.apex + Vector2(track.reach)});
}

void AutoplayThreats::Forget() {
  tracks_.clear();
  previous_.clear();
}

}  // namespace hb
