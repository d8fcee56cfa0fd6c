/*
 * Steers the hero by keeping a path on the navigation mesh and a cursor to its next corner. Steer
 * plans again when the path is old or the goal has moved, then moves the cursor past corners
 * already reached. Ahead reads the same path and cursor, so it is called after Steer. Forgetting a
 * plan leaves the old corners in place until the next Steer.
 */
#include "app/autoplay/AutoplayRoute.h"

#include "app/autoplay/GroundPlane.h"
#include "engine/navigation/NavigationSystem.h"

namespace hb {

bool OnNavigationMesh(const NavigationSystem& navigation, const Vector2& p, float height, float slack) {
  NavHit hit;
  return navigation.SamplePosition({p.x, height, p.y}, 1, hit) && glm::length(GroundOf(hit.position) - p) < slack;
}

void AutoplayRoute::Plan(const Vector3& hero, const Vector3& goal, double now) {
  planned_ = true;
  plannedGoal_ = goal;
  plannedAt_ = now;
  nextCorner_ = 0;
  const NavigationSystem* navigation = NavigationSystem::Current();
  // An emptied path has no corners, so Steer and Ahead fall back to the goal itself.
  if (navigation == nullptr || navigation->CalculatePath(hero, goal, path_) == NavPathStatus::None) {
    path_.Clear();
    path_.status = NavPathStatus::None;
  }
}

Vector2 AutoplayRoute::Steer(const Vector3& hero, const Vector3& goal, double now) {
  if (!planned_ || now - plannedAt_ >= kReplanSeconds - 1e-9 ||
      glm::length(GroundOf(goal) - GroundOf(plannedGoal_)) > kGoalMoved)
    Plan(hero, goal, now);

  const Vector2 here = GroundOf(hero);
  // A partial path ends at the reachable point nearest the goal; the last
  // stretch is walked straight, so a goal just off the mesh is still touched.
  while (nextCorner_ < path_.corners.size() &&
         glm::length(GroundOf(path_.corners[nextCorner_]) - here) < kCornerReached)
    ++nextCorner_;
  const Vector2 toward = nextCorner_ < path_.corners.size() ? GroundOf(path_.corners[nextCorner_]) : GroundOf(goal);
  const Vector2 offset = toward - here;
  const float distance = glm::length(offset);
  // Stopping here also keeps a zero offset from being divided by its length.
  return distance < kCornerReached ? Vector2(0) : offset / distance;
}

void AutoplayRoute::Ahead(const Vector3& hero, const Vector3& goal, std::vector<Vector2>& out) const {
  out.clear();
  out.push_back(GroundOf(hero));
  for (size_t i = nextCorner_; i < path_.corners.size(); ++i) out.push_back(GroundOf(path_.corners[i]));
  if (glm::length(out.back() - GroundOf(goal)) > kCornerReached) out.push_back(GroundOf(goal));
}

}  // namespace hb
