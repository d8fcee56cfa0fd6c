/*
 * Searches for a route that takes the hero from a stage's entry to the girl, if there is one, and
 * on to the exit, without coming within a margin of a cone that could see him. FairnessGrid cuts
 * the ground into cells and knows what is walkable and what hides him. Sightlines plays the
 * watchers forward and stores, per step, each cell's distance to the nearest such cone. Search
 * spreads over cells and time together, then follows its stored links backwards to build the
 * route. Neither helper depends on the margin, so FindWidestFairRoute shares them between its
 * searches.
 */
#include "game/security/StageFairness.h"

#include "game/security/ArcFOV.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace hb {

namespace {

// The values a cell can hold in Search's parents: 0 to 7 index the step tables below, 8 means the
// hero stood still, and the two high values mark a cell entered from the bridge and one not
// reached.
constexpr uint8_t kUnreached = 255;
constexpr uint8_t kFromBridge = 254;
constexpr uint8_t kWait = 8;
// The four straight steps come before the four diagonal ones. Search tries them in this order and
// the first to reach a cell keeps it, so reordering changes which of several equally quick routes
// is returned.
constexpr std::array<int, 8> kStepX = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr std::array<int, 8> kStepZ = {0, 0, 1, -1, 1, -1, 1, -1};

// Distance on the ground only; y is ignored. A segment of no length falls back to its start point
// instead of dividing by zero.
float SegmentDistance(const Vector3& a, const Vector3& b, const Vector3& p) {
  const float abx = b.x - a.x, abz = b.z - a.z;
  const float lengthSquared = abx * abx + abz * abz;
  float t = lengthSquared > 0 ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / lengthSquared : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = a.x + abx * t - p.x, dz = a.z + abz * t - p.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Whether the ground segment from a to b crosses the rectangle (slab test).
bool SegmentCrosses(const Vector3& a, const Vector3& b, const GroundRect& r) {
  // t0 to t1 is the part of the segment still inside all slabs tested so far. From (0, 0) to (10,
  // 0) against x 4 to 6 and z -1 to 1, the x axis leaves 0.4 to 0.6; z does not change along the
  // way and 0 lies within its slab, so the segment crosses. Merely touching an edge also counts.
  float t0 = 0, t1 = 1;
  const std::array<float, 2> origin = {a.x, a.z}, delta = {b.x - a.x, b.z - a.z};
  const std::array<float, 2> low = {r.Left(), r.Bottom()}, high = {r.Right(), r.Top()};
  for (size_t axis = 0; axis < 2; ++axis) {
    // A segment parallel to this slab cannot be divided by its delta; it either lies within the
    // slab all along or misses the rectangle.
    if (std::abs(delta[axis]) < 1e-6f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    float near = (low[axis] - origin[axis]) / delta[axis], far = (high[axis] - origin[axis]) / delta[axis];
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

GroundRect RectOfBox(const BoxData& box) { return {box.center.x, box.center.z, box.size.x, box.size.z}; }

// The ground footprint of a turned carried wall, as the box around it.
GroundRect RectOfTurned(const Vector3& center, float width, float thickness, float yaw) {
  // A wall 2 wide and 0.5 thick gives 2 by 0.5 at yaw 0, 0.5 by 2 at 90, and about 1.77 by 1.77 at
  // 45.
  const float c = std::abs(std::cos(yaw * Math::kDeg2Rad)), s = std::abs(std::sin(yaw * Math::kDeg2Rad));
  return {center.x, center.z, width * c + thickness * s, width * s + thickness * c};
}

// The stage as the search sees it: walkable cells, what hides the hero and where the goals lie.
class FairnessGrid {
 public:
  FairnessGrid(const StageTemplate& stage, const StageWalkability& ground, const FairnessSettings& settings)
      : settings_(settings) {
    const EnvironmentData& env = stage.environment;
    const GroundRect bounds = stage.PlatformBounds();
    const float minX = bounds.Left(), maxX = bounds.Right(), minZ = bounds.Bottom(), maxZ = bounds.Top();
    originX_ = minX;
    originZ_ = minZ;
    // Rounded up so that the cells cover the whole platform; the last column or row may stick out
    // past its edge. A cell is judged by its centre alone, here and in all later tests.
    columns_ = static_cast<int>(std::ceil((maxX - minX) / settings.cell));
    rows_ = static_cast<int>(std::ceil((maxZ - minZ) / settings.cell));
    walkable_.assign(static_cast<size_t>(columns_ * rows_), 0);
    for (int cell = 0; cell < columns_ * rows_; ++cell)
      walkable_[static_cast<size_t>(cell)] = ground.IsOnMesh(Centre(cell)) ? 1 : 0;

    // Only what rises above the cone's height hides the hero, so a wall of height 1.2 is left out
    // against a cone at 1.4. For carried walls the top edge counts, base height included. Tree
    // colliders are taken whatever their height.
    for (const WallData& wall : env.walls)
      if (wall.height > kViewConeHeight) blockers_.push_back(wall.rect);
    for (const MoveableWallData& wall : env.moveableWalls)
      if (wall.posY + wall.size.y > kViewConeHeight)
        blockers_.push_back(RectOfTurned(wall.position, wall.size.x, wall.size.z, wall.yaw));
    for (const BoxData& box : env.treeSetup.colliders) blockers_.push_back(RectOfBox(box));
    for (const BushData& bush : env.bushes) bushes_.push_back(bush.rect);
  }

  int Count() const { return columns_ * rows_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Walkable(int cell) const { return walkable_[static_cast<size_t>(cell)] != 0; }
  Vector3 Centre(int cell) const {
    return {originX_ + (static_cast<float>(cell % columns_) + 0.5f) * settings_.cell, 0,
            originZ_ + (static_cast<float>(cell / columns_) + 0.5f) * settings_.cell};
  }
  int CellAt(float x, float z) const {
    const int c = static_cast<int>(std::floor((x - originX_) / settings_.cell));
    const int r = static_cast<int>(std::floor((z - originZ_) / settings_.cell));
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return -1;
    return r * columns_ + c;
  }
  // The walkable cells within settings.reach of `point`.
  std::vector<int> CellsNear(const Vector3& point) const {
    std::vector<int> cells;
    for (int cell = 0; cell < Count(); ++cell)
      if (Walkable(cell) && Math::HorizontalDistance(Centre(cell), point) <= settings_.reach) cells.push_back(cell);
    return cells;
  }

  // Whether `pose`'s cone could see a hero at `point`: no tall obstacle in
  // between and no bush hiding him from it.
  bool InView(const WatcherPose& pose, const Vector3& point) const {
    // Tells only whether something hides the point; range and angle are left to Nearness. A hero
    // in a bush is hidden from all watchers except a guard whose eye is inside that same bush.
    for (const GroundRect& bush : bushes_)
      if (bush.Contains(point.x, point.z) && !(pose.isGuard && bush.Contains(pose.eye.x, pose.eye.z))) return false;
    // A ray cast from inside a box does not meet that box.
    return std::none_of(blockers_.begin(), blockers_.end(), [&](const GroundRect& r) {
      return !r.Contains(pose.eye.x, pose.eye.z) && SegmentCrosses(pose.eye, point, r);
    });
  }
  float Nearness(const WatcherPose& pose, const Vector3& point) const {
    return DistanceToFan(pose.eye, pose.yaw, ArcFOV::kViewRadius, ArcFOV::kViewAngle, point);
  }

  // For every walkable cell, the least distance to a cone of `poses` that
  // could see it there; cells farther than `within` from every cone keep +inf.
  void Nearest(const std::vector<WatcherPose>& poses, float within, std::vector<float>& nearest) const {
    // Infinity stands for "no cone near enough that could see this cell" and so passes any margin
    // test.
    nearest.assign(static_cast<size_t>(Count()), std::numeric_limits<float>::infinity());
    const float reach = ArcFOV::kViewRadius + within;
    for (const WatcherPose& pose : poses) {
      // Only the square of cells around the cone's reach is visited, clipped to the grid. The
      // tests inside then go from cheap to costly: walkable, within the circle, closer than the
      // best so far, and only last the walk through all the blockers.
      const int c0 = std::max(0, static_cast<int>(std::floor((pose.eye.x - reach - originX_) / settings_.cell)));
      const int c1 =
          std::min(columns_ - 1, static_cast<int>(std::floor((pose.eye.x + reach - originX_) / settings_.cell)));
      const int r0 = std::max(0, static_cast<int>(std::floor((pose.eye.z - reach - originZ_) / settings_.cell)));
      const int r1 =
          std::min(rows_ - 1, static_cast<int>(std::floor((pose.eye.z + reach - originZ_) / settings_.cell)));
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          const int cell = r * columns_ + c;
          if (!Walkable(cell)) continue;
          const Vector3 p = Centre(cell);
          const float dx = p.x - pose.eye.x, dz = p.z - pose.eye.z;
          if (dx * dx + dz * dz > reach * reach) continue;
          float& least = nearest[static_cast<size_t>(cell)];
          const float nearness = Nearness(pose, p);
          if (nearness < within && nearness < least && InView(pose, p)) least = nearness;
        }
    }
  }

 private:
  const FairnessSettings& settings_;
  float originX_ = 0, originZ_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<uint8_t> walkable_;
  std::vector<GroundRect> blockers_;
  std::vector<GroundRect> bushes_;
};

// The watchers played forward step by step, and how near each cell lies to
// a cone that could see it at every step, worked out once for all margins.
class Sightlines {
 public:
  // A step is the number of whole frames the hero needs for a diagonal move, so that any move fits
  // into one step. With a cell of 0.5, a speed of 5 and frames of 0.02 s, the diagonal takes 0.141
  // s, or 7.07 frames, rounded up to 8. poses_ starts with the poses at time zero and reads
  // timeline_, which therefore has to be declared before it.
  Sightlines(const StageTemplate& stage, const WalkCorners& corners, const FairnessGrid& grid,
             const FairnessSettings& settings)
      : grid_(grid),
        timeline_(stage, corners),
        frame_(settings.frame),
        framesPerStep_(std::max(
            1, static_cast<int>(std::ceil(settings.cell * std::sqrt(2.0f) / settings.heroSpeed / settings.frame)))),
        poses_{timeline_.Poses()} {}

  float StepSeconds() const { return static_cast<float>(framesPerStep_) * frame_; }
  const std::vector<WatcherPose>& Poses(size_t step) {
    // The timeline only runs forward, so missing steps are appended in order and kept for later
    // searches. The returned reference lasts only until a later step is asked for, because the
    // outer vector may then move its contents.
    while (poses_.size() <= step) {
      for (int f = 0; f < framesPerStep_; ++f) timeline_.Advance(frame_);
      poses_.push_back(timeline_.Poses());
    }
    return poses_[step];
  }
  const std::vector<float>& Nearest(size_t step) {
    while (nearest_.size() <= step) {
      nearest_.emplace_back();
      // Measured with the widest margin once, so that narrower ones need only a comparison. A
      // search margin must not exceed kWidestMargin, since distances beyond it are stored as
      // infinity.
      grid_.Nearest(Poses(nearest_.size() - 1), kWidestMargin, nearest_.back());
    }
    return nearest_[step];
  }

 private:
  static constexpr float kWidestMargin = kFairnessMargins[std::size(kFairnessMargins) - 1];

  const FairnessGrid& grid_;
  WatcherTimeline timeline_;
  float frame_;
  int framesPerStep_;
  std::vector<std::vector<WatcherPose>> poses_;
  std::vector<std::vector<float>> nearest_;
};

FairRoute Search(const StageTemplate& stage, const FairnessGrid& grid, Sightlines& sight,
                 const FairnessSettings& settings);

}  // namespace

float DistanceToFan(const Vector3& apex, float yaw, float radius, float angle, const Vector3& point) {
  const float dx = point.x - apex.x, dz = point.z - apex.z;
  const float distance = std::sqrt(dx * dx + dz * dz);
  const float half = angle * 0.5f;
  // Yaw 0 looks along +z and grows towards +x, hence 90 minus the mathematical angle. The
  // difference is folded into 0 to 180: a bearing of -80 against a yaw of 200 gives 280, which
  // becomes 80.
  float off = std::abs(std::fmod(90 - std::atan2(dz, dx) * Math::kRad2Deg - yaw, 360.0f));
  if (off > 180) off = 360 - off;
  // Within the fan's angle only the rim matters, and inside it the distance is 0. The first test
  // covers a point on the apex, where no bearing exists. Outside the angle the nearest point lies
  // on one of the two straight edges.
  if (distance <= 1e-5f || off <= half) return std::max(0.0f, distance - radius);
  const Vector3 left = apex + Math::DirectionOfYaw(yaw - half) * radius;
  const Vector3 right = apex + Math::DirectionOfYaw(yaw + half) * radius;
  return std::min(SegmentDistance(apex, left, point), SegmentDistance(apex, right, point));
}

// One search at the margin in `settings`; the grid and the sightlines are built for this call
// alone.
FairRoute FindFairRoute(const StageTemplate& stage, const StageWalkability& ground, const WalkCorners& corners,
                        const FairnessSettings& settings) {
  const FairnessGrid grid(stage, ground, settings);
  Sightlines sight(stage, corners, grid, settings);
  return Search(stage, grid, sight, settings);
}

namespace {

// A breadth-first search in time: the frontier holds the cells where the hero can stand unseen at
// the current step, and each step has its own layer of parents, so a cell may be left and entered
// again later. The first step that touches a goal is thus the earliest arrival from the phase's
// start. On failure the route carries a message and `found` is not set.
FairRoute Search(const StageTemplate& stage, const FairnessGrid& grid, Sightlines& sight,
                 const FairnessSettings& settings) {
  FairRoute route;
  route.stepSeconds = sight.StepSeconds();
  const size_t maxSteps = static_cast<size_t>(settings.horizon / route.stepSeconds);

  struct Goal {
    std::string name;
    Vector3 point;
  };
  std::vector<Goal> goals;
  if (stage.environment.girl) goals.push_back({"the girl", stage.environment.girl->position});
  goals.push_back({"the exit", StageExitPoint(stage)});
  const std::vector<int> entry = grid.CellsNear(StageEntryPoint(stage));
  if (entry.empty()) {
    route.failure = fmt::format("no walkable ground within {} of the entry", settings.reach);
    return route;
  }

  std::vector<std::vector<uint8_t>> parents;  // per step: how each cell was reached
  const auto watched = [&](size_t step, int cell) {
    return sight.Nearest(step)[static_cast<size_t>(cell)] < settings.margin;
  };

  // Phase by phase: from the entry (or the last goal's cell) to the next goal.
  std::vector<int> starts = entry;
  bool fromBridge = true;
  size_t step = 0;
  std::vector<int> endCells;  // the cell each phase ended on
  for (const Goal& goal : goals) {
    const std::vector<int> targets = grid.CellsNear(goal.point);
    if (targets.empty()) {
      route.failure = fmt::format("no walkable ground within {} of {}", settings.reach, goal.name);
      return route;
    }
    std::vector<uint8_t> isTarget(static_cast<size_t>(grid.Count()), 0);
    for (int cell : targets) isTarget[static_cast<size_t>(cell)] = 1;

    // The search goes on from the cell the last goal was reached on, alone,
    // keeping how the hero came there.
    std::vector<int> frontier;
    if (fromBridge) {
      parents.resize(1);
      parents[0].assign(static_cast<size_t>(grid.Count()), kUnreached);
      for (int cell : starts)
        if (!watched(0, cell)) {
          parents[0][static_cast<size_t>(cell)] = kFromBridge;
          frontier.push_back(cell);
        }
    } else {
      // The link that led to this cell is saved before the layer is cleared and then put back;
      // without it the walk back could not pass from this phase into the one before.
      const uint8_t how = parents[step][static_cast<size_t>(starts.front())];
      parents[step].assign(static_cast<size_t>(grid.Count()), kUnreached);
      parents[step][static_cast<size_t>(starts.front())] = how;
      frontier = starts;
    }
    // The hero may already stand within reach of the next goal, in which case the phase ends
    // without using a step.
    int reached = -1;
    for (int cell : frontier)
      if (isTarget[static_cast<size_t>(cell)]) reached = cell;
    while (reached < 0) {
      if (step >= maxSteps) {
        route.failure = fmt::format("no unseen way reaches {} within {:.0f} s", goal.name, settings.horizon);
        return route;
      }
      ++step;
      parents.resize(step + 1);
      std::vector<uint8_t>& now = parents[step];
      now.assign(static_cast<size_t>(grid.Count()), kUnreached);
      std::vector<int> next;
      const auto reach = [&](int cell, uint8_t how) {
        // The first way to reach a cell in a step is kept, so the order of the calls below decides
        // between equal ones.
        if (now[static_cast<size_t>(cell)] != kUnreached || watched(step, cell)) return;
        now[static_cast<size_t>(cell)] = how;
        next.push_back(cell);
      };
      // Standing still first: a cell that stays unseen is waited on rather
      // than left and come back to.
      for (int cell : frontier) reach(cell, kWait);
      for (int cell : frontier) {
        const int c = cell % grid.Columns(), r = cell / grid.Columns();
        for (uint8_t d = 0; d < 8; ++d) {
          const int nc = c + kStepX[d], nr = r + kStepZ[d];
          if (nc < 0 || nr < 0 || nc >= grid.Columns() || nr >= grid.Rows()) continue;
          const int to = nr * grid.Columns() + nc;
          if (!grid.Walkable(to)) continue;
          // No cutting a corner past a wall.
          if (kStepX[d] != 0 && kStepZ[d] != 0 &&
              (!grid.Walkable(r * grid.Columns() + nc) || !grid.Walkable(nr * grid.Columns() + c)))
            continue;
          reach(to, d);
        }
      }
      // Until the first goal is reached the hero may still be waiting on the bridge, so the entry
      // cells open anew at every step. Coming last, this takes only entry cells that he could not
      // already hold by waiting or walking.
      if (fromBridge)
        for (int cell : entry) reach(cell, kFromBridge);
      for (int cell : next)
        if (isTarget[static_cast<size_t>(cell)]) {
          reached = cell;
          break;
        }
      frontier = std::move(next);
      // With nobody left unseen on the stage the phase is lost, except while he can still enter
      // from the bridge at a later step.
      if (frontier.empty() && !fromBridge) {
        route.failure = fmt::format("every way to {} is watched at {:.1f} s", goal.name,
                                    static_cast<float>(step) * route.stepSeconds);
        return route;
      }
    }
    route.goalSteps.push_back(step);
    endCells.push_back(reached);
    starts = {reached};
    fromBridge = false;
  }

  // Back from the exit to the bridge, goal by goal.
  std::vector<int> cells(step + 1, -1);
  int cell = endCells.back();
  size_t s = step;
  while (true) {
    cells[s] = cell;
    const uint8_t how = parents[s][static_cast<size_t>(cell)];
    // The bridge is tested before the tables are indexed, as its mark lies beyond their end. The
    // test for step 0 keeps the unsigned counter from wrapping.
    if (how == kFromBridge || s == 0) break;
    if (how != kWait) {
      // Undoes the move: a cell in column 7, row 3 reached by step 4, which is (1, 1), came from
      // column 6, row 2.
      const int c = cell % grid.Columns() - kStepX[how], r = cell / grid.Columns() - kStepZ[how];
      cell = r * grid.Columns() + c;
    }
    --s;
  }
  const size_t firstOnStage = s;
  route.found = true;
  // Time spent on the bridge before entering counts as the first wait; the counter then starts
  // afresh for the stage itself.
  float wait = static_cast<float>(firstOnStage) * route.stepSeconds;
  route.longestWait = wait;
  wait = 0;
  route.closestApproach = std::numeric_limits<float>::infinity();
  for (size_t i = firstOnStage; i <= step; ++i) {
    const Vector3 p = grid.Centre(cells[i]);
    route.points.push_back(p);
    if (i > firstOnStage) {
      const float walked = Math::HorizontalDistance(p, grid.Centre(cells[i - 1]));
      route.length += walked;
      // Steps on one spot add up and any move resets the sum: three still steps of 0.16 s make a
      // wait of 0.48 s.
      wait = walked > 0 ? 0 : wait + route.stepSeconds;
      route.longestWait = std::max(route.longestWait, wait);
    }
    // Only cones with a free view of the hero count, so the value stays infinite if there is none
    // along the whole route.
    for (const WatcherPose& pose : sight.Poses(i))
      if (grid.InView(pose, p)) route.closestApproach = std::min(route.closestApproach, grid.Nearness(pose, p));
  }
  // From here on, goal steps index route.points and the duration starts when the hero enters; the
  // wait on the bridge shows only in longestWait.
  for (size_t& goalStep : route.goalSteps) goalStep -= firstOnStage;
  route.seconds = static_cast<float>(step - firstOnStage) * route.stepSeconds;
  return route;
}

}  // namespace

// Takes `settings` by value because it changes the margin and horizon between searches. The grid
// refers to this copy but reads only the cell size and the reach from it, which stay the same.
FairRoute FindWidestFairRoute(const StageTemplate& stage, const StageWalkability& ground, const WalkCorners& corners,
                              FairnessSettings settings) {
  const FairnessGrid grid(stage, ground, settings);
  Sightlines sight(stage, corners, grid, settings);
  settings.margin = kFairnessMargins[0];
  FairRoute widest = Search(stage, grid, sight, settings);
  if (!widest.found) return widest;
  // Wider margins may take half as long again as the first route plus ten seconds, but never more
  // than the caller's horizon: a route of 40 s allows 70 s. The limit is set once and does not
  // grow with the routes found later.
  settings.horizon = std::min(settings.horizon, widest.seconds * 1.5f + 10);
  for (size_t i = 1; i < std::size(kFairnessMargins); ++i) {
    settings.margin = kFairnessMargins[i];
    FairRoute wider = Search(stage, grid, sight, settings);
    // The margins are expected to rise through the table, so each one bars at least the cells the
    // one before it barred. The first failure ends the loop and the last route found is returned.
    if (!wider.found) break;
    widest = std::move(wider);
  }
  return widest;
}

}  // namespace hb
