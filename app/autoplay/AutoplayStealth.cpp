/*
 * Picks the hero's next move by testing points ahead in time against the watched fans. Choose
 * first gathers the fans within reach into near_, which the tests after it read, then tries the
 * way on, standing still and stepping aside, in that order. The step aside is the best of the
 * directions tried, even when none stays unseen throughout. SetDeaths lengthens the look ahead for
 * later choices.
 */
#include "app/autoplay/AutoplayStealth.h"

#include "app/autoplay/AutoplayRoute.h"
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

// The point `distance` along the polyline `way` (its end beyond).
Vector2 AlongWay(const std::vector<Vector2>& way, float distance) {
  for (size_t i = 1; i < way.size(); ++i) {
    const float leg = glm::length(way[i] - way[i - 1]);
    // The leg > 0 test skips repeated points, which would divide by zero. With legs of 1 and 2
    // units, a distance of 1.5 ends a quarter of the way along the second.
    if (distance <= leg && leg > 0) return way[i - 1] + (way[i] - way[i - 1]) * (distance / leg);
    distance -= leg;
  }
  return way.back();
}

bool Walkable(const Vector2& p, float height) {
  const NavigationSystem* navigation = NavigationSystem::Current();
  // Without a mesh no ground is ruled out, so only posts can block a step aside.
  if (navigation == nullptr || !navigation->HasMesh()) return true;
  return OnNavigationMesh(*navigation, p, height, AutoplayStealth::kWalkableSlack);
}

}  // namespace

AutoplayStealth::Move AutoplayStealth::Choose(const std::vector<Vector2>& way, float speed, float height,
                                              const Vector2& goalDirection, const AutoplayThreats& threats) const {
  Move move;
  if (way.empty()) {
    move.decision = Decision::Wait;
    return move;
  }
  // Every probe lies within the walk of the horizon from where the hero
  // stands: the fans that cannot reach that far are not asked.
  const float horizon = kProbeStep * static_cast<float>(probes_);
  threats.FansNear(way[0], std::abs(speed) * horizon, horizon, AutoplayThreats::kMargin, near_);
  if (way.size() > 1 && WaySafe(way, speed, threats)) {
    move.direction = glm::normalize(way[1] - way[0]);
    return move;
  }
  if (StandSafe(way[0], threats)) {
    move.decision = Decision::Wait;
    return move;
  }
  move.decision = Decision::StepAside;
  float best = -1e9f;
  for (int i = 0; i < kAsideDirections; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / kAsideDirections;
    const Vector2 direction = YawDirection(yaw);
    // Ties go to the way on: a small share of the score.
    const float score =
        AsideScore(way[0], direction, speed, height, threats) + 0.01f * glm::dot(direction, goalDirection);
    if (score > best) {
      best = score;
      move.direction = direction;
    }
  }
  return move;
}

void AutoplayStealth::SetDeaths(int deaths) {
  // Four deaths reach the cap: 1.2 + 4 * 0.4 = 2.8 seconds, or 28 probes. The added 0.5 rounds, so
  // a quotient just under 28 is not cut to 27.
  const float horizon = std::min(kMaxHorizon, kHorizon + kCautionPerDeath * static_cast<float>(deaths));
  probes_ = static_cast<int>(horizon / kProbeStep + 0.5f);
}

bool AutoplayStealth::WaySafe(const std::vector<Vector2>& way, float speed, const AutoplayThreats& threats) const {
  for (int k = 1; k <= probes_; ++k) {
    const float ahead = kProbeStep * static_cast<float>(k);
    if (threats.Seen(AlongWay(way, speed * ahead), ahead, near_)) return false;
  }
  return true;
}

bool AutoplayStealth::StandSafe(const Vector2& here, const AutoplayThreats& threats) const {
  // Starts at 0, unlike WaySafe: a fan already over the hero rules out waiting at once.
  for (int k = 0; k <= probes_; ++k)
    if (threats.Seen(here, kProbeStep * static_cast<float>(k), near_)) return false;
  return true;
}

float AutoplayStealth::AsideScore(const Vector2& here, const Vector2& direction, float speed, float height,
                                  const AutoplayThreats& threats) const {
  float score = 0;
  Vector2 at = here;
  bool blocked = false;
  for (int k = 1; k <= probes_; ++k) {
    const float ahead = kProbeStep * static_cast<float>(k);
    if (!blocked) {
      const Vector2 next = here + direction * (speed * ahead);
      if (Walkable(next, height) && !threats.NearPost(next))
        at = next;
      else
        blocked = true;  // the hero stops where the ground ends
    }
    // A blocked hero is still scored at the last point he reached, as the fans go on moving. Of 12
    // probes, the first adds 1.05 and the last 1.6.
    if (!threats.Seen(at, ahead, near_)) score += 1 + 0.05f * static_cast<float>(k);
  }
  return score;
}

}  // namespace hb
