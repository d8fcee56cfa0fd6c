#pragma once

#include "app/autoplay/AutoplayThreats.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <utility>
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

  // Maps the ground from `startZ` to `endZ` (the stage in play) anew at
  // `height`, reading which cells the navigation mesh covers.
  void Reset(float startZ, float endZ, float height);
  bool Covers(float startZ, float endZ) const { return ready_ && startZ == startZ_ && endZ == endZ_; }
  // Takes in where the cones lie now (every kLookSeconds at most).
  void Observe(const AutoplayThreats& threats, double now);
  // A point kLookAhead along the cheapest way from `from` toward `goal`
  // (the goal itself when it is nearer, or when no way is found).
  Vector2 Waypoint(const Vector2& from, const Vector2& goal);
  // Makes the ground within `radius` of `centre` dear until game time `until`:
  // where the bot has waited in vain, it tries another way.
  void Avoid(const Vector2& centre, float radius, double until);

 private:
  int CellOf(const Vector2& p) const;  // -1 outside
  Vector2 CentreOf(int cell) const;
  int NearestWalkable(const Vector2& p) const;
  bool FindWay(int from, int to);

  bool ready_ = false;
  float startZ_ = 0, endZ_ = 0;
  int columns_ = 0, rows_ = 0;
  Vector2 origin_{0, 0};  // the corner of cell 0
  std::vector<uint8_t> walkable_;
  std::vector<float> watched_;        // 0 (never) to 1 (always)
  std::vector<double> avoidedUntil_;  // game time
  std::vector<uint8_t> blocked_;      // a post stands there
  // Scratch of a look, per cell: not tested yet, under a fan now, or not.
  enum : uint8_t { kUntested, kSeen, kUnseen };
  std::vector<uint8_t> seenNow_;
  std::vector<GroundBox> fanBounds_;  // scratch of a look
  double lookedAt_ = -1e9;
  double now_ = 0;  // game time of the last look
  // Search scratch, kept between searches.
  std::vector<float> cost_;
  std::vector<int> cameFrom_;
  std::vector<std::pair<float, int>> open_;  // a heap of (estimated total, cell)
  std::vector<int> way_;                     // cells from the start to the goal
};

}  // namespace hb
