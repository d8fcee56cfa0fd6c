#pragma once

#include "app/autoplay/AutoplayView.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace hb {

// A view cone's fan made ready for the many point tests of a frame: its rays
// from the apex and their lengths, which rim edges lie in the open, and its
// widest angle off the middle as a cosine and a sine. Tests are dot and cross
// products against these edges; no angle is worked out per point. It is what
// the bot's threat tests and its watch map read a fan through.
//
// A point is placed between two rays by a binary search on cross products and
// tested against the one rim edge of that triangle. A point within
// kEdgeTolerance of an edge that decides it is left to the crossing test over
// the whole outline (InsideByCrossings), so the answer on an edge is always
// that test's: the outline has one inside whichever way it is asked.
class FanShape {
 public:
  // Units from a deciding edge within which the crossing test answers. Far
  // above the rounding of either test at stage coordinates (hundreds of
  // units), far below a hero's size.
  static constexpr float kEdgeTolerance = 2e-3f;
  // Slack of the angle pre-test, as a share of the point's distance (about
  // 0.006 degrees off the side): it only ever lets a point through to the
  // outline test, never turns one away that the outline would hold.
  static constexpr float kAngleTolerance = 1e-4f;

  // Takes in `cone` (kept as it is) and its reach. What its tests share is
  // worked out at the first test: most fans of a frame lie beyond the reach
  // of every point tested, and need no more.
  // `cutSlack`: a rim point this much short of the reach ends on a wall;
  // `extraDegrees`: widening of the angle pre-test to either side (a turn the
  // fan may make).
  void Build(const SeenCone& cone, float cutSlack, float extraDegrees);

  const SeenCone& Cone() const { return cone_; }
  const Vector2& Forward() const;         // the unit direction of the cone's yaw
  float Reach() const { return reach_; }  // the farthest rim point from the apex

  // Whether `offset` (from the apex, about `distance` long) lies further off
  // the middle than the widest ray (`turned`: and the extra degrees) and the
  // angle a disc of `margin` at that distance takes up: then no point of the
  // fan (`turned`: of its turns) or of its margin is there.
  bool OffToTheSide(const Vector2& offset, float distance, float margin, bool turned) const;
  // Whether Build was given extra degrees.
  bool Turns() const { return turns_; }
  // Whether `p` lies inside the outline [apex, rim...].
  bool Inside(const Vector2& p) const;
  // The same by the even-odd crossing test over every edge of the outline.
  bool InsideByCrossings(const Vector2& p) const;
  // Where the line z = `y` crosses the outline, left to right (x), worked
  // out as the crossing test works them out: a point on that line is inside
  // by that test where an odd number of them lie to its right.
  void RowCrossings(float y, std::vector<float>& out) const { RowCrossings(cone_, y, out); }
  // The same for any outline [apex, rim...].
  static void RowCrossings(const SeenCone& outline, float y, std::vector<float>& out);
  // Whether `p` lies within `margin` of an edge of the outline that lies in
  // the open: its two sides, and rim edges whose two rays run the full reach.
  bool NearOpenEdge(const Vector2& p, float margin) const;

 private:
  // Calls `visit` with the x of each edge of the outline that the line z = `y` crosses.
  template <typename Visit>
  static void ForEachCrossing(const SeenCone& outline, float y, Visit&& visit);
  // The side of ray `i` on which `q` (from the apex) lies: positive towards
  // the next ray, |ray| times the distance from its line.
  float SideOfRay(size_t i, const Vector2& q) const;

  // Works out what the tests share, once after Build.
  void Prepare() const;

  SeenCone cone_;
  float cutSlack_ = 0, extraDegrees_ = 0;
  float reach_ = 0;
  bool turns_ = false;
  // An angle off the middle as its cosine and sine, and whether it reaches
  // 180 degrees.
  struct Allowance {
    float cos = 1, sin = 0;
    bool allAround = false;
  };
  // What the tests share, worked out by Prepare.
  mutable bool prepared_ = false;
  mutable Vector2 forward_{0, 1};
  mutable std::vector<Vector2> rays_;      // rim point minus apex
  mutable std::vector<float> rayLengths_;  // |rays_[i]|
  mutable std::vector<uint32_t> openRim_;  // k: the rim edge (k, k + 1) lies in the open
  mutable float openRimClearance_ = 0;     // at most the least distance from the apex to an open rim edge
  // The rays turn one way from side to side, all in front of the apex: the
  // binary search holds. Otherwise every point takes the crossing test.
  mutable bool ordered_ = false;
  mutable float turn_ = 1;          // +1 when the rays turn counter-clockwise (x to y), -1 otherwise
  mutable Allowance widest_;        // the widest ray's
  mutable Allowance widestTurned_;  // the same plus the extra degrees
};

}  // namespace hb
