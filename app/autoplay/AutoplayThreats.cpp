#include "app/autoplay/AutoplayThreats.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hb {
namespace {

// Squared lengths beyond the reach by this factor are out of it after any turn.
constexpr float kBeyondReach = 1.0001f;
// Units added to what FansNear's points, apex moves and reaches can span.
constexpr float kNearSlack = 0.05f;

// A turn by `degrees` of yaw (towards +x from +z) in the ground plane.
struct Turn {
  explicit Turn(float by) : degrees(by), c(std::cos(by * Math::kDeg2Rad)), s(std::sin(by * Math::kDeg2Rad)) {}
  Vector2 Of(const Vector2& v) const { return {v.x * c + v.y * s, -v.x * s + v.y * c}; }
  float degrees, c, s;
};

// The turns a standing guard may make, worked out once.
const std::array<Turn, 4>& LookAbout() {
  static const std::array<Turn, 4> turns = {
      Turn(-AutoplayThreats::kStandingGuardSlack), Turn(-AutoplayThreats::kStandingGuardSlack * 0.5f),
      Turn(AutoplayThreats::kStandingGuardSlack * 0.5f), Turn(AutoplayThreats::kStandingGuardSlack)};
  return turns;
}

// `v` turned by `degrees` of yaw.
Vector2 TurnYaw(const Vector2& v, float degrees) {
  // No turn is `v` itself (cos 0 = 1, sin 0 = 0 give it back exactly).
  if (degrees == 0) return v;
  return Turn(degrees).Of(v);
}

// Inside the fan [apex, rim...], or within `margin` of an edge of it that
// lies in the open (its two sides, and the rim where its rays run their full
// reach) on the eye's side of the apex. Where rays end short they end on a
// wall, and the far side of a wall is out of sight however close to it the
// hero stands.
bool InFan(const FanShape& fan, const Vector2& p, float margin) {
  // Behind the eye nothing is seen, however close.
  if (glm::dot(p - fan.Cone().apex, fan.Forward()) <= 0) return false;
  // Close to the eye the slack narrows with the fan itself.
  margin *= Math::Clamp(glm::length(p - fan.Cone().apex) / AutoplayThreats::kFullMarginDistance, 0.2f, 1);
  return fan.Inside(p) || (margin > 0 && fan.NearOpenEdge(p, margin));
}

}  // namespace

void AutoplayThreats::Observe(const AutoplayView& view, double now) {
  // Last frame's tracks are kept to read the motion from; the storage of the
  // frame before is reused for this one's.
  previous_.swap(tracks_);
  tracks_.resize(view.cones.size());
  for (size_t i = 0; i < view.cones.size(); ++i) {
    const SeenCone& cone = view.cones[i];
    Track& track = tracks_[i];
    track.seenAt = now;
    track.moving = false;
    track.turnRate = 0;
    track.velocity = Vector2(0);
    const auto before = std::find_if(previous_.begin(), previous_.end(),
                                     [&cone](const Track& old) { return old.fan.Cone().id == cone.id; });
    if (before != previous_.end() && now > before->seenAt) {
      const float dt = static_cast<float>(now - before->seenAt);
      const float turn = Math::DeltaAngle(before->fan.Cone().yaw, cone.yaw) / dt;
      const Vector2 move = (cone.apex - before->fan.Cone().apex) / dt;
      // A jump is not a motion to go on with: the estimate starts again.
      const bool jumped = std::abs(turn) > kMaxTurnRate || glm::length(move) > kMaxSpeed;
      const float weight = before->moving ? kSmoothing : 1.0f;  // the first motion seen is taken whole
      track.moving = !jumped;
      track.turnRate = jumped ? 0 : before->turnRate + (turn - before->turnRate) * weight;
      track.velocity = jumped ? Vector2(0) : before->velocity + (move - before->velocity) * weight;
    }
    track.standing = cone.guard && glm::length(track.velocity) < kStandingSpeed;
    // A fan drawn as it was last frame shares last frame's work.
    if (before != previous_.end() && before->standing == track.standing && before->fan.Cone() == cone)
      track.fan = before->fan;
    else
      track.fan.Build(cone, kCutSlack, track.standing ? kStandingGuardSlack : 0);
  }
  bushes_ = view.bushes;
  posts_ = view.posts;
}

bool AutoplayThreats::Covers(const Track& track, const Vector2& p, float ahead, float margin) const {
  // Rather than move the fan, carry the point back into the fan's frame of now.
  const FanShape& fan = track.fan;
  const Vector2 apexThen = fan.Cone().apex + track.velocity * ahead;
  const float outer = fan.Reach() + margin;
  // A turn keeps the length (to a rounding far below this slack): a point
  // well beyond the reach needs no turning to be found out of it.
  const Vector2 unturned = p - apexThen;
  if (glm::dot(unturned, unturned) > outer * outer * kBeyondReach) return false;
  const Vector2 offset = TurnYaw(unturned, -track.turnRate * ahead);
  const float distance2 = glm::dot(offset, offset);
  if (distance2 > outer * outer) return false;
  // Well off to the side of the fan (and of the turn a standing guard may
  // make) the outline need not be walked.
  const float distance = std::sqrt(distance2);
  if (fan.OffToTheSide(offset, distance, margin, true)) return false;
  // Each way the fan may look is walked only where the point lies within its angle.
  const auto within = [&](const Vector2& turned) {
    return !(fan.Turns() && fan.OffToTheSide(turned, distance, margin, false)) &&
           InFan(fan, fan.Cone().apex + turned, margin);
  };
  if (within(offset)) return true;
  if (!track.standing) return false;
  return std::any_of(LookAbout().begin(), LookAbout().end(), [&](const Turn& turn) { return within(turn.Of(offset)); });
}

bool AutoplayThreats::Seen(const Vector2& p, float ahead, float margin) const {
  if (InBush(p)) return false;
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [&](const Track& track) { return Covers(track, p, ahead, margin); });
}

void AutoplayThreats::FansNear(const Vector2& centre, float radius, float horizon, float margin,
                               std::vector<uint32_t>& out) const {
  out.clear();
  for (size_t i = 0; i < tracks_.size(); ++i) {
    // Covers turns a point away beyond (reach + margin) * sqrt(kBeyondReach)
    // of the apex moved on by up to `horizon`: what the point, the apex's
    // move and that reach can span, with a slack far above their rounding.
    const Track& track = tracks_[i];
    const float span = radius + glm::length(track.velocity) * horizon +
                       (track.fan.Reach() + margin) * std::sqrt(kBeyondReach) + kNearSlack;
    const Vector2 apart = centre - track.fan.Cone().apex;
    if (glm::dot(apart, apart) <= span * span) out.push_back(static_cast<uint32_t>(i));
  }
}

bool AutoplayThreats::Seen(const Vector2& p, float ahead, const std::vector<uint32_t>& near, float margin) const {
  if (InBush(p)) return false;
  return std::any_of(near.begin(), near.end(),
                     [&](uint32_t track) { return Covers(tracks_[track], p, ahead, margin); });
}

bool AutoplayThreats::InBush(const Vector2& p) const {
  return std::any_of(bushes_.begin(), bushes_.end(),
                     [&p](const GroundBox& bush) { return bush.Contains(p, kBushInset); });
}

bool AutoplayThreats::NearPost(const Vector2& p) const {
  return std::any_of(posts_.begin(), posts_.end(),
                     [&p](const Vector2& post) { return glm::length(post - p) < kPostRadius; });
}

GroundBox AutoplayThreats::FanBounds(size_t fan) const {
  const FanShape& shape = tracks_[fan].fan;
  return {shape.Cone().apex - Vector2(shape.Reach()), shape.Cone().apex + Vector2(shape.Reach())};
}

void AutoplayThreats::TurnedOutlines(size_t fan, std::array<SeenCone, 4>& out) const {
  const SeenCone& cone = tracks_[fan].fan.Cone();
  // A point is covered from turn t where the turn carries it into the fan:
  // it lies in the fan turned back by t. The turns go both ways alike, so
  // turning the fan by each gives the same outlines.
  for (size_t k = 0; k < out.size(); ++k) {
    out[k].apex = cone.apex;
    out[k].yaw = cone.yaw + LookAbout()[k].degrees;
    out[k].rim.resize(cone.rim.size());
    for (size_t i = 0; i < cone.rim.size(); ++i) out[k].rim[i] = cone.apex + LookAbout()[k].Of(cone.rim[i] - cone.apex);
  }
}

void AutoplayThreats::Forget() {
  tracks_.clear();
  previous_.clear();
}

}  // namespace hb
