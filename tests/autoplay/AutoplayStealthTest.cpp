#include "app/autoplay/AutoplayStealth.h"
#include "app/autoplay/AutoplayThreats.h"
#include "app/autoplay/AutoplayWatchMap.h"
#include "navigation/NavTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace hb {
namespace {

constexpr float kRadius = 6;
constexpr float kHalfAngle = 40;

Vector2 AtYaw(const Vector2& from, float yaw, float distance) { return from + distance * YawDirection(yaw); }

// A fan as the game draws it: 41 rays over 80 degrees, each cut at `wall`
// units where the ray's yaw lies in the wall's range.
struct Wall {
  float fromYaw, toYaw;  // relative to the fan's middle, degrees
  float distance;
};
SeenCone Fan(const Vector2& apex, float yaw, std::optional<Wall> wall = std::nullopt, bool guard = false) {
  SeenCone cone;
  cone.id = &cone;  // overwritten by callers that follow a fan over frames
  cone.apex = apex;
  cone.yaw = yaw;
  cone.guard = guard;
  for (int i = 0; i <= 40; ++i) {
    const float offset = -kHalfAngle + 2.0f * static_cast<float>(i);
    const bool cut = wall && offset >= wall->fromYaw && offset <= wall->toYaw;
    cone.rim.push_back(AtYaw(apex, yaw + offset, cut ? wall->distance : kRadius));
  }
  return cone;
}

AutoplayThreats Watching(std::vector<SeenCone> cones, std::vector<GroundBox> bushes = {}) {
  AutoplayView view;
  view.cones = std::move(cones);
  view.bushes = std::move(bushes);
  AutoplayThreats threats;
  threats.Observe(view, 0);
  return threats;
}

// One fan at the origin looking up +z, a wall cutting its right part at 3
// units, and a bush on its left.
TEST(AutoplayThreatsTest, SeesWhatTheFanCoversAndNotBehindWallsBushesOrItsEye) {
  const GroundBox bush{{-2.5f, 3}, {-1.5f, 4}};
  const AutoplayThreats threats = Watching({Fan({0, 0}, 0, Wall{10, 40, 3})}, {bush});
  struct Case {
    const char* what;
    Vector2 point;
    bool seen;
  };
  const Case cases[] = {
      {"inside", {0, 4}, true},
      {"just past the open rim", {0, 6.4f}, true},
      {"well past the rim", {0, 7.2f}, false},
      {"behind the wall, inside the angle and the radius", AtYaw({0, 0}, 25, 4.5f), false},
      {"just outside the left side", AtYaw({0, 0}, -44, 4), true},
      {"well outside the left side", AtYaw({0, 0}, -55, 4), false},
      {"just behind the eye", {0.2f, -0.3f}, false},
      {"in the bush inside the fan", {-2, 3.5f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(threats.Seen(c.point, 0), c.seen) << c.what;
}

TEST(AutoplayThreatsTest, FollowsASweepAndAWalkAhead) {
  AutoplayThreats threats;
  AutoplayView view;
  // A camera sweeping 30 degrees a second; a guard walking +x at 2 units a second.
  const int camera = 0, guard = 0;
  for (int frame = 0; frame < 3; ++frame) {
    const float t = 0.1f * static_cast<float>(frame);
    SeenCone sweep = Fan({0, 0}, 30 * t);
    sweep.id = &camera;
    SeenCone walk = Fan({20 + 2 * t, 0}, 90, std::nullopt, true);
    walk.id = &guard;
    view.cones = {sweep, walk};
    threats.Observe(view, t);
  }
  const Vector2 besideSweep = AtYaw({0, 0}, 60, 4);
  EXPECT_FALSE(threats.Seen(besideSweep, 0));
  EXPECT_TRUE(threats.Seen(besideSweep, 1)) << "the sweep reaches it within a second";
  const Vector2 aheadOfWalk{20.4f + 7.5f, 0};
  EXPECT_FALSE(threats.Seen(aheadOfWalk, 0));
  EXPECT_TRUE(threats.Seen(aheadOfWalk, 1)) << "the guard walks it into his fan";
}

// The fans near a disc are all that can see into it over the time asked:
// a fan walking in from afar counts, one that stays far does not.
TEST(AutoplayThreatsTest, TheFansNearADiscAnswerForEveryPointInItAsAllTheFansDo) {
  AutoplayThreats threats;
  AutoplayView view;
  const int camera = 0, guard = 0, farCamera = 0;
  for (int frame = 0; frame < 3; ++frame) {
    const float t = 0.1f * static_cast<float>(frame);
    SeenCone still = Fan({0, 0}, 0);
    still.id = &camera;
    // A guard walking -x at 6 units a second, toward the disc.
    SeenCone walk = Fan({20 - 6 * t, 8}, 270, std::nullopt, true);
    walk.id = &guard;
    SeenCone far = Fan({0, 40}, 180);
    far.id = &farCamera;
    view.cones = {still, walk, far};
    threats.Observe(view, t);
  }
  const Vector2 centre{0, 8};
  const float radius = 3, horizon = 2;
  std::vector<uint32_t> near;
  threats.FansNear(centre, radius, horizon, AutoplayThreats::kMargin, near);
  EXPECT_EQ(near, (std::vector<uint32_t>{0, 1}));
  EXPECT_TRUE(threats.Seen({2.5f, 8}, horizon, near)) << "the walking guard's fan reaches the disc";
  int differ = 0;
  for (float x = -radius; x <= radius; x += 0.25f)
    for (float y = -radius; y <= radius; y += 0.25f) {
      const Vector2 p = centre + Vector2(x, y);
      if (glm::length(p - centre) > radius) continue;
      for (int k = 0; k <= 20; ++k) {
        const float ahead = 0.1f * static_cast<float>(k);
        if (threats.Seen(p, ahead) != threats.Seen(p, ahead, near)) ++differ;
      }
    }
  EXPECT_EQ(differ, 0);
}

TEST(AutoplayThreatsTest, AStandingGuardMayLookAboutButACameraKeepsItsSweep) {
  const Vector2 aside = AtYaw({0, 0}, 75, 4);
  EXPECT_TRUE(Watching({Fan({0, 0}, 0, std::nullopt, true)}).Seen(aside, 0));
  EXPECT_FALSE(Watching({Fan({0, 0}, 0)}).Seen(aside, 0));
}

// The hero at the origin means to walk up +z.
TEST(AutoplayStealthTest, GoesWaitsOrStepsAsideByWhatTheFansWillCover) {
  const std::vector<Vector2> way{{0, 0}, {0, 10}};
  const AutoplayStealth stealth;
  const Vector2 up{0, 1};

  const AutoplayStealth::Move clear = stealth.Choose(way, 4, 0, up, Watching({Fan({20, 0}, 0)}));
  EXPECT_EQ(clear.decision, AutoplayStealth::Decision::Go);
  EXPECT_GT(glm::dot(clear.direction, up), 0.99f);

  // A camera across the way, looking along it from the right.
  const AutoplayStealth::Move blocked = stealth.Choose(way, 4, 0, up, Watching({Fan({5, 6}, 270)}));
  EXPECT_EQ(blocked.decision, AutoplayStealth::Decision::Wait);

  // A guard walking down onto the hero.
  AutoplayThreats coming;
  AutoplayView view;
  const int guard = 0;
  for (int frame = 0; frame < 3; ++frame) {
    const float t = 0.1f * static_cast<float>(frame);
    SeenCone walk = Fan({0, 8 - 2 * t}, 180, std::nullopt, true);
    walk.id = &guard;
    view.cones = {walk};
    coming.Observe(view, t);
  }
  const AutoplayStealth::Move aside = stealth.Choose(way, 4, 0, up, coming);
  EXPECT_EQ(aside.decision, AutoplayStealth::Decision::StepAside);
  EXPECT_LT(glm::dot(aside.direction, up), 0.5f) << "not on into the guard";
}

// A 20 x 20 floor with a wall across z = 10 and a gap at each end.
class AutoplayWatchMapTest : public test::NavigationTest {
 protected:
  AutoplayWatchMapTest() {
    input.walkableBoxes = {test::Slab(-10, 10, 0, 20)};
    input.obstacleBoxes = {NavBox::FromCenterSize({0, 1, 10}, {14, 2, 0.4f})};
    EXPECT_TRUE(Build());
    map.Reset(0, 20, 0);
  }

  // Where the bot at the right heads for the far side.
  Vector2 WaypointFromTheRight() { return map.Waypoint({6, 3}, {6, 18}); }

  AutoplayWatchMap map;
};

TEST_F(AutoplayWatchMapTest, TakesTheShortWayWhileNothingWatchesIt) { EXPECT_GT(WaypointFromTheRight().x, 4.5f); }

TEST_F(AutoplayWatchMapTest, TakesTheOtherGapWhenACameraKeepsLookingAtTheNearOne) {
  const AutoplayThreats threats = Watching({Fan({10, 7}, 300)});
  for (int look = 0; look < 40; ++look) map.Observe(threats, look * AutoplayWatchMap::kLookSeconds);
  EXPECT_LT(WaypointFromTheRight().x, 3.5f);
}

TEST_F(AutoplayWatchMapTest, TestsAgainOnlyTheCellsOfAFanThatMovedOrTurned) {
  const int still = 0, sweeping = 1;
  const auto look = [&](float sweepYaw, int index) {
    SeenCone camera = Fan({10, 7}, 300);
    camera.id = &still;
    SeenCone sweep = Fan({-10, 4}, sweepYaw);
    sweep.id = &sweeping;
    map.Observe(Watching({camera, sweep}), index * AutoplayWatchMap::kLookSeconds);
    return map.TestedLastLook();
  };
  const size_t both = look(60, 0);
  const size_t turned = look(70, 1);
  EXPECT_GT(turned, 0u) << "the sweep turned";
  EXPECT_LT(turned, both) << "the still camera's cells are not tested again";
  EXPECT_EQ(look(70, 2), 0u) << "nothing moved";
  // The still camera's cells stay watched all the while: its gap grows dear.
  for (int index = 3; index < 40; ++index) look(70, index);
  EXPECT_LT(WaypointFromTheRight().x, 3.5f);
}

TEST_F(AutoplayWatchMapTest, TakesTheOtherGapWhereTheBotHasGivenUp) {
  map.Observe(Watching({}), 0);
  map.Avoid({8.5f, 10}, 3, 30);
  EXPECT_LT(WaypointFromTheRight().x, 3.5f);
}

}  // namespace
}  // namespace hb
