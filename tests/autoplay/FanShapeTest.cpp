/*
 * Checks FanShape's answers against slower reference versions worked out here from yaw angles and
 * a walk over the whole outline. Sample fans are built by hand, each is given to Build together
 * with the slack and the extra degrees, and the shape is then queried at chosen points. One test
 * places points close to the outline's edges and compares the inside, row-crossing, edge-distance
 * and angle answers. The other places points a known number of degrees past or short of the
 * angular limit. The references must use the same slack and extra degrees as Build, or the two
 * sides would differ.
 */
#include "app/autoplay/FanShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hb {
namespace {

constexpr float kCutSlack = 0.3f;

// The fan tests as angles and every edge of the outline give them: what the
// dot and cross products against a fan's edges must answer on every point.
float AngleOff(const SeenCone& cone, const Vector2& offset) {
  // The wrapped difference keeps the result between 0 and 180, so a fan facing 350 sees a point at
  // yaw 10 as 20 degrees off.
  return std::abs(Math::DeltaAngle(cone.yaw, YawOfGround(offset)));
}

bool AngleOffToTheSide(const SeenCone& cone, const Vector2& offset, float margin, float extraDegrees) {
  float spread = 0;
  for (const Vector2& point : cone.rim) spread = std::max(spread, AngleOff(cone, point - cone.apex));
  const float distance = glm::length(offset);
  // The margin widens the limit more the nearer the point is: 0.7 at distance 4 adds about 10.1
  // degrees. Within the margin itself 180 stands in, which keeps asin in its domain and makes the
  // result false.
  const float marginAngle = distance > margin ? std::asin(margin / distance) * Math::kRad2Deg : 180;
  const float allowance = spread + marginAngle + extraDegrees;
  return allowance < 180 && AngleOff(cone, offset) > allowance;
}

// Corner 0 is the apex and corner i is ray i - 1, so an outline has one corner more than the rim
// has points. The reference points into the cone, which must outlive it.
const Vector2& Corner(const SeenCone& cone, size_t i) { return i == 0 ? cone.apex : cone.rim[i - 1]; }

bool CrossingsInside(const SeenCone& cone, const Vector2& p) {
  bool inside = false;
  const size_t n = cone.rim.size() + 1;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2& a = Corner(cone, i);
    const Vector2& b = Corner(cone, j);
    // Counting just one end as above skips level edges, so the division never meets a zero height,
    // and a corner exactly at p's height is not counted twice where the outline passes through it.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
  const Vector2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // An edge of zero length falls back to the distance from its first end.
  const float t = length2 > 0 ? Math::Clamp01(glm::dot(p - a, ab) / length2) : 0;
  return glm::length(p - (a + ab * t));
}

bool EveryEdgeNear(const SeenCone& cone, const Vector2& p, float margin) {
  float reach = 0;
  for (const Vector2& point : cone.rim) reach = std::max(reach, glm::length(point - cone.apex));
  const auto full = [&](size_t i) { return glm::length(cone.rim[i - 1] - cone.apex) >= reach - kCutSlack; };
  const size_t n = cone.rim.size() + 1;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    // The two sides meeting at the apex are open whatever their length; a rim edge is open only
    // when both its rays are full. Edges along a wall, or dropping from 6 to 3 at its side, do not
    // count. Testing for index 0 first also keeps full() from reading rim[-1].
    const bool open = i == 0 || j == 0 || (full(i) && full(j));
    if (open && SegmentDistance(p, Corner(cone, i), Corner(cone, j)) < margin) return true;
  }
  return false;
}

Vector2 AtYaw(const Vector2& from, float yaw, float distance) { return from + distance * YawDirection(yaw); }

// A fan of rays `step` degrees apart over `halfAngle` to either side, cut to
// `cut` units between the yaws `cutFrom` and `cutTo` (off its middle).
SeenCone Fan(const Vector2& apex, float yaw, float halfAngle, float step, float radius, float cutFrom = 1,
             float cutTo = 0, float cut = 0) {
  SeenCone cone;
  cone.apex = apex;
  cone.yaw = yaw;
  // The small excess keeps the last ray when repeated adding of the step rounds slightly past
  // halfAngle.
  for (float offset = -halfAngle; offset <= halfAngle + 1e-3f; offset += step) {
    // With the default range, from 1 to 0, no offset qualifies and the fan stays uncut.
    const bool short_ = offset >= cutFrom && offset <= cutTo;
    cone.rim.push_back(AtYaw(apex, yaw + offset, short_ ? cut : radius));
  }
  return cone;
}

struct FanCase {
  const char* what;
  SeenCone cone;
  float extraDegrees;
};

std::vector<FanCase> Fans() {
  SeenCone resolved = Fan({0, 0}, 0, 40, 2, 6, 10, 40, 3);
  // The game bisects toward a wall's edge: two rays a tenth of a degree apart.
  resolved.rim.insert(resolved.rim.begin() + 25, AtYaw({0, 0}, 9.9f, 6));
  // The rim must stay in yaw order: ray 25 is the first cut one, at 10 degrees, so the ray
  // inserted before it at 9.9 follows the one at 8.
  return {
      {"an open fan", Fan({0, 0}, 0, 40, 2, 6), 0},
      {"a fan cut by a wall", Fan({0, 0}, 0, 40, 2, 6, 10, 40, 3), 0},
      {"a wall's edge resolved", resolved, 0},
      {"a standing guard's, far down the stage, looking across", Fan({3.3f, 417.7f}, 90, 35, 2.5f, 9, -20, -5, 4), 50},
      {"a camera looking back at a slant", Fan({-7.1f, 83.4f}, 213, 30, 1, 11), 0},
      {"wider than a half turn", Fan({1, 2}, 10, 110, 5, 5, 30, 60, 2), 0},
  };
}

// Points on, beside and around every edge and corner of the outline.
std::vector<Vector2> PointsNearTheEdges(const SeenCone& cone) {
  std::vector<Vector2> points;
  const size_t n = cone.rim.size() + 1;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = Corner(cone, i);
    const Vector2& b = Corner(cone, (i + 1) % n);
    const Vector2 along = b - a;
    // Neighbouring corners must differ, since normalizing a zero-length edge gives no usable
    // direction.
    const Vector2 across = glm::normalize(Vector2(-along.y, along.x));
    // The far end, t = 1, is left out because the next edge starts there. The offsets straddle the
    // outline closely and also fall on either side of the 0.7 margin.
    for (const float t : {0.0f, 0.02f, 0.5f, 0.98f})
      for (const float d : {-0.8f, -0.7f, -0.05f, -0.01f, -0.003f, -0.001f, 0.0f, 0.001f, 0.003f, 0.01f, 0.05f, 0.69f})
        points.push_back(a + along * t + across * d);
  }
  return points;
}

TEST(FanShapeTest, AnswersAsTheAnglesAndTheCrossingTestOnPointsNearEveryEdge) {
  for (const FanCase& fan : Fans()) {
    FanShape shape;
    shape.Build(fan.cone, kCutSlack, fan.extraDegrees);
    std::vector<float> crossings;
    for (const Vector2& p : PointsNearTheEdges(fan.cone)) {
      const std::string where =
          std::string(fan.what) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
      EXPECT_EQ(shape.Inside(p), CrossingsInside(fan.cone, p)) << where;
      shape.RowCrossings(p.y, crossings);
      const auto right = std::count_if(crossings.begin(), crossings.end(), [&](float x) { return p.x < x; });
      // An odd number of crossings to the right of the point means it is inside.
      EXPECT_EQ(right % 2 == 1, CrossingsInside(fan.cone, p)) << where;
      for (const float margin : {0.7f, 0.2f}) {
        EXPECT_EQ(shape.NearOpenEdge(p, margin), EveryEdgeNear(fan.cone, p, margin)) << where << ", margin " << margin;
        // The angle pre-test only turns away what the angles turn away.
        const Vector2 offset = p - fan.cone.apex;
        // Checked one way only: the shape may keep a point the angles would reject, but must not
        // reject one they keep.
        if (shape.OffToTheSide(offset, glm::length(offset), margin, true)) {
          EXPECT_TRUE(AngleOffToTheSide(fan.cone, offset, margin, fan.extraDegrees)) << where;
        }
      }
    }
  }
}

TEST(FanShapeTest, TurnsAwayWhatLiesBeyondTheWidestRayAndItsMarginAndNothingShortOfIt) {
  struct Case {
    const char* what;
    float degreesOff;  // past the allowance (widest ray + margin's angle + extra); below zero, short of it
    float distance;
    bool off;
  };
  const Case cases[] = {
      {"well past", 5, 4, true},    {"five hundredths of a degree past", 0.05f, 4, true},
      {"on the line", 0, 4, false}, {"a hundredth short", -0.01f, 4, false},
      {"well short", -5, 4, false}, {"well past, far out", 3, 60, true},
  };
  const float margin = 0.7f;
  for (const FanCase& fan : Fans()) {
    FanShape shape;
    shape.Build(fan.cone, kCutSlack, fan.extraDegrees);
    float spread = 0;
    for (const Vector2& point : fan.cone.rim) spread = std::max(spread, AngleOff(fan.cone, point - fan.cone.apex));
    for (const Case& c : cases) {
      // For the open fan at distance 4 this is 40 + 10.08 + 0, so the case 0.05 degrees past the
      // limit lies about 50.13 degrees off the middle.
      const float allowance = spread + std::asin(margin / c.distance) * Math::kRad2Deg + fan.extraDegrees;
      if (allowance + c.degreesOff >= 180) continue;  // reaches all round: nothing is off to the side
      for (const float side : {-1.0f, 1.0f}) {
        const Vector2 offset = c.distance * YawDirection(fan.cone.yaw + side * (allowance + c.degreesOff));
        EXPECT_EQ(shape.OffToTheSide(offset, c.distance, margin, true), c.off) << fan.what << ": " << c.what;
      }
    }
  }
}

}  // namespace
}  // namespace hb
