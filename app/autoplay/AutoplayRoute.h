#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavPath.h"

#include <vector>

namespace hb {

class NavigationSystem;

// Whether the navigation mesh lies under ground point `p` (x, z), within
// `slack` units horizontally, near the height `height`.
bool OnNavigationMesh(const NavigationSystem& navigation, const Vector2& p, float height, float slack);

// The way from the hero to a goal over the level's navigation mesh: a path
// (NavigationSystem::CalculatePath) re-planned every so often, followed corner
// by corner. Steer gives the horizontal direction to push the joystick in.
class AutoplayRoute {
 public:
  // Game seconds between two plans toward the same goal: a hero pushed off
  // the line (a wall slid along, a door) is put back on a fresh path.
  static constexpr double kReplanSeconds = 0.25;
  // A goal that moves more than this (units) is planned for at once.
  static constexpr float kGoalMoved = 0.5f;
  // A corner closer than this (units, horizontal) counts as passed.
  static constexpr float kCornerReached = 0.2f;

  // Unit direction in the ground plane (x, z) from `hero` toward the next
  // corner on the way to `goal`, at game time `now`. Where the mesh has no
  // path (none built, or the hero off it) the goal is walked at straight.
  // Zero once the hero stands on the goal.
  Vector2 Steer(const Vector3& hero, const Vector3& goal, double now);
  // The ground points still to walk on the current plan: `hero`'s, the
  // corners not yet reached, and the goal where the path falls short of it.
  void Ahead(const Vector3& hero, const Vector3& goal, std::vector<Vector2>& out) const;
  // Drops the plan (a new goal, a new level).
  void Forget() { planned_ = false; }

  NavPathStatus Status() const { return path_.status; }

 private:
  void Plan(const Vector3& hero, const Vector3& goal, double now);

  NavPath path_;
  bool planned_ = false;
  Vector3 plannedGoal_{0, 0, 0};
  double plannedAt_ = 0;
  size_t nextCorner_ = 0;
};

}  // namespace hb
