#include "app/autoplay/AutoplayWatchMap.h"

#include "app/autoplay/AutoplayRoute.h"
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <utility>

namespace hb {
namespace {

// The eight steps of the search to the cells around, in the order it tries them.
struct Move {
  int dr, dc;
};
constexpr std::array<Move, 8> kMoves = {{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};
// The length of each step, in cells: a diagonal one is the square root of 2.
constexpr std::array<float, 8> kStepLengths = {1.41421356f, 1, 1.41421356f, 1, 1, 1.41421356f, 1, 1.41421356f};

}  // namespace

void AutoplayWatchMap::Reset(float startZ, float endZ, float height) {
  ready_ = true;
  startZ_ = startZ;
  endZ_ = endZ;
  origin_ = {-kHalfWidth, startZ - 1};
  columns_ = static_cast<int>(2 * kHalfWidth / kCell);
  rows_ = std::max(1, static_cast<int>(std::ceil((endZ - startZ + 2) / kCell)));
  const size_t cells = static_cast<size_t>(columns_ * rows_);
  walkable_.assign(cells, 0);
  watched_.assign(cells, 0);
  avoidedUntil_.assign(cells, -1e9);
  blocked_.assign(cells, 0);
  bush_.assign(cells, kBushUnknown);
  bushesSeen_.clear();
  postsSeen_.clear();
  fanCells_.clear();
  lookedAt_ = -1e9;
  const NavigationSystem* navigation = NavigationSystem::Current();
  if (navigation != nullptr && navigation->HasMesh())
    for (int cell = 0; cell < columns_ * rows_; ++cell)
      walkable_[cell] = OnNavigationMesh(*navigation, CentreOf(cell), height, kCell * 0.5f);
  WorkOutMoves();
}

void AutoplayWatchMap::WorkOutMoves() {
  moves_.assign(walkable_.size(), 0);
  for (int cell = 0; cell < columns_ * rows_; ++cell) {
    const int column = cell % columns_, row = cell / columns_;
    for (size_t k = 0; k < kMoves.size(); ++k) {
      const int dr = kMoves[k].dr, dc = kMoves[k].dc;
      const int r = row + dr, c = column + dc;
      if (r < 0 || c < 0 || r >= rows_ || c >= columns_) continue;
      const int next = r * columns_ + c;
      if (!walkable_[next] || blocked_[next]) continue;
      // No corner cutting past a wall.
      if (dr != 0 && dc != 0 && (!walkable_[row * columns_ + c] || !walkable_[r * columns_ + column])) continue;
      moves_[cell] |= static_cast<uint8_t>(1u << k);
    }
  }
}

void AutoplayWatchMap::Observe(const AutoplayThreats& threats, double now) {
  if (!ready_ || now - lookedAt_ < kLookSeconds) return;
  const float elapsed = static_cast<float>(std::min(now - lookedAt_, 1.0));
  lookedAt_ = now;
  const float keep = std::exp(-elapsed / kMemorySeconds);
  if (threats.Bushes() != bushesSeen_) {
    bushesSeen_ = threats.Bushes();
    bush_.assign(walkable_.size(), kBushUnknown);
    fanCells_.clear();  // what a fan covers changes with the bushes
  }
  if (threats.Posts() != postsSeen_) {
    postsSeen_ = threats.Posts();
    for (int cell = 0; cell < columns_ * rows_; ++cell)
      if (walkable_[cell]) blocked_[cell] = threats.NearPost(CentreOf(cell));
    WorkOutMoves();
  }
  // Each fan's cells: last look's where its outline is the same, otherwise
  // those of its box that it covers now.
  previousFanCells_.swap(fanCells_);
  fanCells_.resize(threats.FanCount());
  seenNow_.assign(walkable_.size(), 0);
  testedLastLook_ = 0;
  for (size_t fan = 0; fan < threats.FanCount(); ++fan) {
    const SeenCone& cone = threats.Fan(fan).Cone();
    const bool standing = threats.FanStanding(fan);
    const auto same = std::find_if(previousFanCells_.begin(), previousFanCells_.end(),
                                   [&](const FanCells& old) { return old.standing == standing && old.cone == cone; });
    FanCells& cells = fanCells_[fan];
    if (same != previousFanCells_.end()) {
      std::swap(cells, *same);
    } else {
      cells.cone = cone;
      cells.standing = standing;
      CoveredCells(threats, fan, cells.cells);
    }
    for (const int cell : cells.cells) seenNow_[cell] = 1;
  }
  // Cells off the mesh are never covered: they stay at 0 as they are.
  for (size_t cell = 0; cell < watched_.size(); ++cell)
    watched_[cell] = watched_[cell] * keep + (seenNow_[cell] ? 1 - keep : 0);
  now_ = now;
}

void AutoplayWatchMap::CoveredCells(const AutoplayThreats& threats, size_t fan, std::vector<int>& out) {
  out.clear();
  // Only cells within the fan's reach can be under it.
  const GroundBox bounds = threats.FanBounds(fan);
  const int c0 = std::max(0, static_cast<int>(std::floor((bounds.min.x - origin_.x) / kCell)));
  const int c1 = std::min(columns_ - 1, static_cast<int>(std::floor((bounds.max.x - origin_.x) / kCell)));
  const int r0 = std::max(0, static_cast<int>(std::floor((bounds.min.y - origin_.y) / kCell)));
  const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor((bounds.max.y - origin_.y) / kCell)));
  const FanShape& shape = threats.Fan(fan);
  const float clearReach2 = shape.Reach() * shape.Reach() * kClearReach;
  // The outlines the fan covers from: as drawn, and a standing guard's
  // turned ones. Of a row, each covers what lies between its crossings, an
  // odd number of them to the right; the crossings say so where a cell's
  // centre lies clear of them and of the outline's apex, sides and reach,
  // and the full test decides the rest.
  const bool turns = threats.FanStanding(fan);
  outlines_.resize(turns ? 1 + turnedOutlines_.size() : 1);  // their crossings' storage kept
  outlines_[0].cone = &shape.Cone();
  outlines_[0].forward = shape.Forward();
  if (turns) {
    threats.TurnedOutlines(fan, turnedOutlines_);
    for (size_t k = 0; k < turnedOutlines_.size(); ++k) {
      outlines_[k + 1].cone = &turnedOutlines_[k];
      outlines_[k + 1].forward = YawDirection(turnedOutlines_[k].yaw);
    }
  }
  // A row below every point of the outlines or at or above them all crosses
  // none of their edges: it is not walked.
  float lowY = shape.Cone().apex.y, highY = lowY;
  for (const Outline& outline : outlines_)
    for (const Vector2& point : outline.cone->rim) {
      lowY = std::min(lowY, point.y);
      highY = std::max(highY, point.y);
    }
  for (int r = r0; r <= r1; ++r) {
    const float y = CentreOf(r * columns_ + c0).y;
    if (y < lowY || y >= highY) continue;
    float left = 0, right = 0;
    bool crossed = false;
    for (Outline& outline : outlines_) {
      FanShape::RowCrossings(*outline.cone, y, outline.crossings);
      outline.passed = 0;
      if (outline.crossings.empty()) continue;
      left = crossed ? std::min(left, outline.crossings.front()) : outline.crossings.front();
      right = crossed ? std::max(right, outline.crossings.back()) : outline.crossings.back();
      crossed = true;
    }
    if (!crossed) continue;
    const int first = std::max(c0, static_cast<int>(std::floor((left - kSpanSlack - origin_.x) / kCell)));
    const int last = std::min(c1, static_cast<int>(std::floor((right + kSpanSlack - origin_.x) / kCell)));
    for (int c = first; c <= last; ++c) {
      const int cell = r * columns_ + c;
      if (!walkable_[cell]) continue;
      ++testedLastLook_;
      const Vector2 centre = CentreOf(cell);
      const Vector2 offset = centre - shape.Cone().apex;
      const float distance2 = glm::dot(offset, offset);
      bool decided = true;
      bool covered = false;
      for (Outline& outline : outlines_) {
        const std::vector<float>& xs = outline.crossings;
        while (outline.passed < xs.size() && xs[outline.passed] <= centre.x) ++outline.passed;
        const bool inside = (xs.size() - outline.passed) % 2 == 1;
        const float along = glm::dot(offset, outline.forward);
        decided = decided && (outline.passed == 0 || centre.x - xs[outline.passed - 1] > kSpanSlack) &&
                  (outline.passed == xs.size() || xs[outline.passed] - centre.x > kSpanSlack) &&
                  (!inside || (along > 0 && along * along > kClearFront * distance2));
        covered = covered || inside;
      }
      if (!decided || (covered && distance2 >= clearReach2)) covered = threats.FanSees(fan, centre);
      // The fans as drawn, without the bot's slack: a map of where they lie.
      if (covered && !InBush(cell, threats)) out.push_back(cell);
    }
  }
}

bool AutoplayWatchMap::InBush(int cell, const AutoplayThreats& threats) {
  if (bush_[cell] == kBushUnknown) bush_[cell] = threats.InBush(CentreOf(cell)) ? kInBush : kInTheOpen;
  return bush_[cell] == kInBush;
}

Vector2 AutoplayWatchMap::Waypoint(const Vector2& from, const Vector2& goal) {
  const int start = NearestWalkable(from);
  const int end = NearestWalkable(goal);
  if (start < 0 || end < 0 || !FindWay(start, end)) return goal;
  // Walk along the cells' centres until kLookAhead is used up.
  float left = kLookAhead;
  Vector2 at = from;
  for (const int cell : way_) {
    const Vector2 next = CentreOf(cell);
    const float step = glm::length(next - at);
    if (step >= left) return at + (next - at) * (left / step);
    left -= step;
    at = next;
  }
  // The way ends within reach: past the map, the goal itself.
  return goal;
}

void AutoplayWatchMap::Avoid(const Vector2& centre, float radius, double until) {
  if (!ready_) return;
  for (int cell = 0; cell < columns_ * rows_; ++cell)
    if (glm::length(CentreOf(cell) - centre) <= radius) avoidedUntil_[cell] = until;
}

int AutoplayWatchMap::CellOf(const Vector2& p) const {
  const int column = static_cast<int>(std::floor((p.x - origin_.x) / kCell));
  const int row = static_cast<int>(std::floor((p.y - origin_.y) / kCell));
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return -1;
  return row * columns_ + column;
}

Vector2 AutoplayWatchMap::CentreOf(int cell) const {
  return origin_ + Vector2((static_cast<float>(cell % columns_) + 0.5f) * kCell,
                           (static_cast<float>(cell / columns_) + 0.5f) * kCell);
}

int AutoplayWatchMap::NearestWalkable(const Vector2& p) const {
  // Clamped into the map first: a goal on the bridge beyond maps to the exit.
  const Vector2 inside(Math::Clamp(p.x, origin_.x, origin_.x + columns_ * kCell - 0.01f),
                       Math::Clamp(p.y, origin_.y, origin_.y + rows_ * kCell - 0.01f));
  const int centre = CellOf(inside);
  if (centre < 0) return -1;
  if (walkable_[centre]) return centre;
  const int column = centre % columns_, row = centre / columns_;
  constexpr int kSearch = 6;  // cells around
  int best = -1;
  float bestDistance = 1e9f;
  for (int dr = -kSearch; dr <= kSearch; ++dr) {
    for (int dc = -kSearch; dc <= kSearch; ++dc) {
      const int r = row + dr, c = column + dc;
      if (r < 0 || c < 0 || r >= rows_ || c >= columns_ || !walkable_[r * columns_ + c]) continue;
      const float distance = glm::length(CentreOf(r * columns_ + c) - p);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = r * columns_ + c;
      }
    }
  }
  return best;
}

bool AutoplayWatchMap::FindWay(int from, int to) {
  const size_t cells = walkable_.size();
  search_.assign(cells, SearchCell{});
  // A cell's distance to the goal is worked out once a search, its step cost
  // (1 + how dear it is) once a search for the cells reached.
  const Vector2 target = CentreOf(to);
  const auto estimate = [&](int cell) {
    if (search_[cell].estimate < 0) search_[cell].estimate = glm::length(CentreOf(cell) - target) / kCell;
    return search_[cell].estimate;
  };
  // An entry is (estimated total, cell) in one number: the bits of a float
  // that is not negative order as the float does, so the heap orders entries
  // by total, then by cell, as a pair would.
  const auto push = [this](float total, int cell) {
    open_.push_back(uint64_t{std::bit_cast<uint32_t>(total)} << 32 | static_cast<uint32_t>(cell));
    std::push_heap(open_.begin(), open_.end(), std::greater<>());
  };
  // Each step's move in cell numbers.
  std::array<int, kMoves.size()> offsets;
  for (size_t k = 0; k < kMoves.size(); ++k) offsets[k] = kMoves[k].dr * columns_ + kMoves[k].dc;
  open_.clear();
  search_[from].cost = 0;
  push(estimate(from), from);
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), std::greater<>());
    const float total = std::bit_cast<float>(static_cast<uint32_t>(open_.back() >> 32));
    const int cell = static_cast<int>(static_cast<uint32_t>(open_.back()));
    open_.pop_back();
    if (cell == to) break;
    const float here = search_[cell].cost;
    if (total > here + estimate(cell) + 1e-3f) continue;  // a stale entry
    // The steps open from the cell, lowest bit (the first tried) first.
    for (unsigned open = moves_[cell]; open != 0; open &= open - 1) {
      const int k = std::countr_zero(open);
      const int next = cell + offsets[k];
      SearchCell& reached = search_[next];
      if (reached.stepCost < 0)
        reached.stepCost = 1 + (kWatchedCost * watched_[next] + (avoidedUntil_[next] > now_ ? kAvoidedCost : 0));
      const float step = kStepLengths[k] * reached.stepCost;
      if (here + step >= reached.cost) continue;
      reached.cost = here + step;
      reached.cameFrom = cell;
      push(reached.cost + estimate(next), next);
    }
  }
  if (search_[to].cameFrom < 0 && to != from) return false;
  way_.clear();
  for (int cell = to; cell != from; cell = search_[cell].cameFrom) way_.push_back(cell);
  std::reverse(way_.begin(), way_.end());
  return true;
}

}  // namespace hb
