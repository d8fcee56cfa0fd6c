#include "app/autoplay/AutoplayRoute.h"

#include "engine/navigation/NavigationSystem.h"

namespace hb {
namespace {

Vector2 Ground(const Vector3& v) { return {v.x, v.z}; }

}  // namespace

void AutoplayRoute::Plan(const Vector3& hero, const Vector3& goal, double now) {
  planned_ = true;
  plannedGoal_ = goal;
  plannedAt_ = now;
  nextCorner_ = 0;
  const NavigationSystem* navigation = NavigationSystem::Current();
  if (navigation == nullptr || navigation->CalculatePath(hero, goal, path_) == NavPathStatus::None) {
    path_.Clear();
    path_.status = NavPathStatus::None;
  }
}

Vector2 AutoplayRoute::Steer(const Vector3& hero, const Vector3& goal, double now) {
  if (!planned_ || now - plannedAt_ >= kReplanSeconds - 1e-9 ||
      glm::length(Ground(goal) - Ground(plannedGoal_)) > kGoalMoved)
    Plan(hero, goal, now);

  const Vector2 here = Ground(hero);
  // A partial path ends at the reachable point nearest the goal; the last
  // stretch is walked straight, so a goal just off the mesh is still touched.
  while (nextCorner_ < path_.corners.size() && glm::length(Ground(path_.corners[nextCorner_]) - here) < kCornerReached)
    ++nextCorner_;
  const Vector2 toward = nextCorner_ < path_.corners.size() ? Ground(path_.corners[nextCorner_]) : Ground(goal);
  const Vector2 offset = toward - here;
  const float distance = glm::length(offset);
  return distance < kCornerReached ? Vector2(0) : offset / distance;
}

}  // namespace hb
