#pragma once

#include "app/autoplay/AutoplayThreats.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hb {

// The bot's memory of where the stage is watched: a grid over the stage in
// play, each cell holding how much of the last few seconds a view cone lay
// over it (as a player notes the ground a camera keeps sweeping), and a
// cheapest way across it that keeps to the ground seldom watched. The bot
// walks toward a point a few units along that way, so of two doors it takes
// the one no camera stares at.
class AutoplayWatchMap {
 public:
  // Cell edge, units.
  static constexpr float kCell = 0.5f;
  // Half the width of the ground mapped around the stage's axis (x = 0), units.
  static constexpr float kHalfWidth = 16;
  // Game seconds between two looks at the cones.
  static constexpr double kLookSeconds = 0.25;
  // Game seconds over which a cell forgets it was watched.
  static constexpr float kMemorySeconds = 6;
  // Extra cost of a cell watched all the time, in cells walked.
  static constexpr float kWatchedCost = 20;
  // Extra cost of a cell the bot has given up on for a while.
  static constexpr float kAvoidedCost = 40;
  // How far along the cheapest way the waypoint lies (units).
  static constexpr float kLookAhead = 4;
  // Units beyond a row's crossings of a fan's outline still tested: far more
  // than the rounding of a crossing or of a cell's centre.
  static constexpr float kSpanSlack = 0.01f;
  // A cell's centre within kClearReach of the fan's reach (squared), or
  // closer to square with its forward direction than kClearFront (the squared
  // cosine), takes the full test rather than the crossings' word.
  static constexpr float kClearReach = 0.999f;
  static constexpr float kClearFront = 1e-4f;

  // Maps the ground from `startZ` to `endZ` (the stage in play) anew at
  // `height`, reading which cells the navigation mesh covers.
  void Reset(float startZ, float endZ, float height);
  bool Covers(float startZ, float endZ) const { return ready_ && startZ == startZ_ && endZ == endZ_; }
  // Takes in where the cones lie now (every kLookSeconds at most).
  void Observe(const AutoplayThreats& threats, double now);
  // A point kLookAhead along the cheapest way from `from` toward `goal`
  // (the goal itself when it is nearer, or when no way is found).
  Vector2 Waypoint(const Vector2& from, const Vector2& goal);
  // Cells tested against a fan at the last look: only those of fans that
  // moved or turned since the look before.
  size_t TestedLastLook() const { return testedLastLook_; }
  // Makes the ground within `radius` of `centre` dear until game time `until`:
  // where the bot has waited in vain, it tries another way.
  void Avoid(const Vector2& centre, float radius, double until);

 private:
  int CellOf(const Vector2& p) const;  // -1 outside
  Vector2 CentreOf(int cell) const;
  int NearestWalkable(const Vector2& p) const;
  bool FindWay(int from, int to);
  // Works out moves_ from walkable_ and blocked_.
  void WorkOutMoves();
  bool InBush(int cell, const AutoplayThreats& threats);
  // Fills `out` with the walkable cells in the open that fan `fan` covers.
  void CoveredCells(const AutoplayThreats& threats, size_t fan, std::vector<int>& out);

  bool ready_ = false;
  float startZ_ = 0, endZ_ = 0;
  int columns_ = 0, rows_ = 0;
  Vector2 origin_{0, 0};  // the corner of cell 0
  std::vector<uint8_t> walkable_;
  std::vector<float> watched_;        // 0 (never) to 1 (always)
  std::vector<double> avoidedUntil_;  // game time
  std::vector<uint8_t> blocked_;      // a post stands there
  // Per cell, the steps the search may take from it to the cells around: bit
  // k for the k-th step (to walkable ground with no post, cutting no corner).
  std::vector<uint8_t> moves_;
  // Per cell: whether a bush hides it (the stage's bushes do not move).
  enum : uint8_t { kBushUnknown, kInBush, kInTheOpen };
  std::vector<uint8_t> bush_;
  std::vector<GroundBox> bushesSeen_;  // the bushes bush_ was worked out for
  std::vector<Vector2> postsSeen_;     // the posts blocked_ was worked out for
  // Per fan, the walkable cells in the open it covered at the last look and
  // the outline it covered them with: a fan that has not moved or turned
  // covers the same cells, and they are not tested again.
  struct FanCells {
    SeenCone cone;
    bool standing = false;
    std::vector<int> cells;
  };
  std::vector<FanCells> fanCells_;
  std::vector<FanCells> previousFanCells_;  // last look's, reused storage
  std::vector<uint8_t> seenNow_;            // scratch of a look: a fan covers the cell now
  // Scratch of CoveredCells: an outline a fan covers from, its forward
  // direction, a row's crossings of it and how many lie left of the cell.
  struct Outline {
    const SeenCone* cone = nullptr;
    Vector2 forward{0, 1};
    std::vector<float> crossings;
    size_t passed = 0;
  };
  std::vector<Outline> outlines_;
  std::array<SeenCone, 4> turnedOutlines_;  // a standing guard's turned fans
  // Cells tested at the last look (what TestedLastLook reports).
  size_t testedLastLook_ = 0;
  double lookedAt_ = -1e9;
  double now_ = 0;  // game time of the last look
  // Search scratch, kept between searches.
  // What a search knows of a cell, side by side: a step reads them all.
  struct SearchCell {
    float cost = 1e30f;   // the cheapest way from the start found so far
    float estimate = -1;  // cells to the goal, -1 not yet worked out
    float stepCost = -1;  // 1 + how dear the cell is, -1 not yet worked out
    int cameFrom = -1;    // the cell before it on that way
  };
  std::vector<SearchCell> search_;
  std::vector<uint64_t> open_;  // a heap of (estimated total, cell), see FindWay
  std::vector<int> way_;        // cells from the start to the goal
};

}  // namespace hb
