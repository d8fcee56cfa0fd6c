/*
 * Places a hero, walls and bushes around view cones and checks, after running frames, when a cone
 * reports the hero and what its mesh looks like. A sighting shows in three places that the tests
 * compare: the cone's own flag, the flag on the agent it belongs to, and the material of its
 * renderer. The tests of the fan read the mesh points back in the cone's local space and compare
 * them with angles and distances worked out by hand. The closing tests cover the standalone and
 * the round cone, which follow different rules about phases, bushes and walls.
 */
#include "ConeFixture.h"

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Layers.h"
#include "game/security/ArcFOV.h"
#include "game/security/Guard.h"
#include "game/security/RoundFOV.h"
#include "game/security/SecurityCamera.h"
#include "game/security/SecurityPrefabs.h"
#include "game/security/TestFOV.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace hb::test {
namespace {

// A camera's cone standing at the origin at cone height, facing +z.
class ViewConeTest : public WatcherTest {
 protected:
  // The agent has to exist before the cone, because MakeCone is handed it as the one to inform.
  // Frames run here too, so each test body starts with a cone that has already been through its
  // first tests.
  ViewConeTest() {
    agent = &ActiveScene().CreateEntity("Camera").AddComponent<SecurityCamera>();
    cone = &MakeCone({0, kViewConeHeight, 0}, 0, agent);
    SightFrames();
  }

  // Reads the colour from the renderer and not from playerInSight, because the two can differ:
  // TurnRed and permanent chasing give a red cone that sees nobody.
  bool LooksRed() const { return cone->meshRenderer->material == cone->matRed; }

  SecurityCamera* agent = nullptr;
  ArcFOV* cone = nullptr;
};

struct SightCase {
  const char* name;
  Vector3 hero;
  bool seen;
};

// The limits are inclusive: a distance of 6 and an angle of 40, half of the 80 degree opening,
// still count as seen, while 6.02 and 40.5 do not. Distance is measured on the ground, so a hero 9
// units up at z = 6 is still at the radius.
TEST_F(ViewConeTest, SeesWithinTheRadiusAndHalfTheOpening) {
  const SightCase cases[] = {
      {"exactly at the radius", {0, 0, 6}, true},
      {"just beyond the radius", {0, 0, 6.02f}, false},
      {"at the radius on the edge of the opening", Math::DirectionOfYaw(-40) * 6.0f, true},
      {"exactly at half the opening", Math::DirectionOfYaw(40) * 4.0f, true},
      {"just outside half the opening", Math::DirectionOfYaw(40.5f) * 4.0f, false},
      {"behind", {0, 0, -3}, false},
      {"high above, at the radius: heights play no part", {0, 9, 6}, true},
      {"at the eye", {0, 0, 0}, true},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first sends the hero 30 units behind the cone, so that a sighting has to be made
    // afresh and cannot be left over from the case before.
    PlaceHero({0, 0, -30});
    SightFrames();
    ASSERT_FALSE(cone->playerInSight);
    PlaceHero(c.hero);
    SightFrames();
    EXPECT_EQ(cone->playerInSight, c.seen);
    EXPECT_EQ(agent->IsPlayerInSight, c.seen);
    EXPECT_EQ(LooksRed(), c.seen);
  }
}

TEST_F(ViewConeTest, OnlyObstaclesCrossingTheConeHeightHideTheHero) {
  PlaceHero({0, 0, 5});
  Entity& low = MakeBox({0, 0.5f, 3}, {4, 1, 0.3f});  // top at 1, below the cone
  SightFrames();
  EXPECT_TRUE(cone->playerInSight) << "a low wall hides nobody";

  // The low wall is switched off so that the tall one alone can account for the lost sight. The
  // tall box is centred at 1.25 and 2.5 high, so it reaches from the ground to above the cone's
  // height.
  low.SetActive(false);
  MakeBox({0, 1.25f, 3}, {4, 2.5f, 0.3f});
  SightFrames();
  EXPECT_FALSE(cone->playerInSight) << "a tall wall hides the hero";
  EXPECT_FALSE(agent->IsPlayerInSight);

  // This box stands nearer, at z = 2, but on the Default layer, so the ray has to pass through it
  // and stop at the tall wall's near face, 3 - 0.15 = 2.85.
  MakeBox({0, 1.25f, 2}, {4, 2.5f, 0.3f}, "Untagged", Layers::Default);
  // ViewCast is called directly with no frame before it, so the transforms are synced by hand for
  // the new box to take part in the cast.
  Physics::SyncTransforms();
  EXPECT_NEAR(cone->ViewCast(0).dst, 3 - 0.15f, 1e-3f) << "rays stop at the first obstacle on the mask";
}

// One row sets everything besides position that decides a sighting; the hero always ends up 3
// units straight ahead, where geometry alone would show him.
struct PhaseCase {
  const char* name;
  MovementProtocol protocol;
  bool levelDesign;
  bool invisible;
  bool dead;
  bool seen;
};

TEST_F(ViewConeTest, SeesOnlyAVisibleLivingHeroInAStage) {
  const PhaseCase cases[] = {
      {"in a stage", MovementProtocol::InStage, false, false, false, true},
      {"on a bridge", MovementProtocol::InBridge, false, false, false, false},
      {"between stages", MovementProtocol::InStasis, false, false, false, false},
      {"on a bridge in level-design mode", MovementProtocol::InBridge, true, false, false, true},
      {"invisible", MovementProtocol::InStage, false, true, false, false},
      {"dead", MovementProtocol::InStage, false, false, true, false},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The hero leaves under the settings of the previous case and the sight is lost first; only
    // then are the new phase and state applied and the hero brought back.
    PlaceHero({0, 0, -30});
    SightFrames();
    flow->protocol = c.protocol;
    flow->levelDesign = c.levelDesign;
    hero->justRevived = c.invisible;  // the hero's invisibility rule makes him invisible then
    hero->IsDead = c.dead;
    PlaceHero({0, 0, 3});
    SightFrames();
    EXPECT_EQ(cone->playerInSight, c.seen);
  }
}

TEST_F(ViewConeTest, LosingSightClearsTheFlagAndTurnsGreenUnlessChasingForGood) {
  PlaceHero({0, 0, 3});
  SightFrames();
  ASSERT_TRUE(agent->IsPlayerInSight);
  // Three units behind the cone is well within the radius, so it is the angle that loses him.
  PlaceHero({0, 0, -3});
  SightFrames();
  EXPECT_FALSE(agent->IsPlayerInSight);
  EXPECT_FALSE(LooksRed());

  PlaceHero({0, 0, 3});
  SightFrames();
  // The flag on the agent still clears when sight is lost; only the return to green is held back.
  manager->PermanentChasing = true;  // as the alert of a chasing stage leaves it
  PlaceHero({0, 0, -3});
  SightFrames();
  EXPECT_FALSE(agent->IsPlayerInSight);
  EXPECT_TRUE(LooksRed()) << "permanent chasing keeps the cone red";

  manager->PermanentChasing = false;
  // TurnRed colours the cone without claiming a sighting, so playerInSight stays false.
  cone->TurnRed();
  EXPECT_TRUE(LooksRed());
  EXPECT_FALSE(cone->playerInSight);
}

// The flag and the colour part ways here. Disabling freezes playerInSight at true, even with the
// hero moved behind, and enabling resets the material to green without touching the flag. Since
// the next test again finds the hero, the flag does not change, and so nothing turns the cone red.
TEST_F(ViewConeTest, ADisabledConeStopsTestingAndComesBackGreenKeepingItsState) {
  PlaceHero({0, 0, 3});
  SightFrames();
  ASSERT_TRUE(cone->playerInSight);

  cone->GetEntity().SetActive(false);
  PlaceHero({0, 0, -3});
  SightFrames();
  EXPECT_TRUE(cone->playerInSight) << "no test runs while disabled";
  EXPECT_TRUE(agent->IsPlayerInSight);

  // The hero returns before the cone is enabled, so that its first test gives the same answer as
  // the flag it kept.
  PlaceHero({0, 0, 3});
  cone->GetEntity().SetActive(true);
  EXPECT_FALSE(LooksRed());
  SightFrames();
  EXPECT_TRUE(cone->playerInSight);
  EXPECT_FALSE(LooksRed()) << "only a change recolours the cone";
}

TEST_F(ViewConeTest, InABushOnlyAGuardInTheSameBushSeesTheHero) {
  Entity& bush = MakeBush({0, 0.75f, 3});
  Entity& otherBush = MakeBush({20, 0.75f, 0});
  PlaceHero({0, 0, 3});
  hero->InBush = true;
  hero->BushObjects = {&bush};
  // The guard stands far off and looks away: in the same bush that does not matter.
  Guard& guard = ActiveScene().CreateEntity("Guard").AddComponent<Guard>();
  // At z = 12 and facing +z, this cone has the hero 9 units behind it, beyond both its radius and
  // its opening. Sharing his bush is thus the only thing that can make it see him.
  ArcFOV& guardCone = MakeCone({0, kViewConeHeight, 12}, 0, &guard);

  struct Case {
    const char* name;
    Entity* guardBush;
    bool guardSees;
  };
  // The case that sees comes last, so the alert it raises cannot carry over into the cases that
  // expect none.
  for (const Case& c :
       {Case{"guard outside any bush", nullptr, false}, Case{"guard in another bush", &otherBush, false},
        Case{"guard in the hero's bush", &bush, true}}) {
    SCOPED_TRACE(c.name);
    guard.BushObject = c.guardBush;
    SightFrames();
    EXPECT_EQ(guardCone.playerInSight, c.guardSees);
    EXPECT_EQ(guard.IsPlayerInSight, c.guardSees);
    EXPECT_EQ(guard.IsInAlertState, c.guardSees) << "a guard's cone alerts its guard on first sight";
    EXPECT_FALSE(cone->playerInSight) << "the camera right in front ignores a hero in a bush";
  }
}

// ---- the fan ----

// Local fan points with the cutaway taken off.
std::vector<Vector3> FanPoints(const ArcFOV& cone) {
  std::vector<Vector3> points;
  // Starts at 1 because position 0 is the apex, which stays at the local origin; the rim points
  // are pushed forward along z by the cutaway distance.
  for (size_t i = 1; i < cone.mesh->positions.size(); ++i)
    points.push_back(cone.mesh->positions[i] - Vector3(0, 0, cone.maskCutawayDst));
  return points;
}

// The arguments are x then z, so that 0 points along +z and positive angles turn towards +x, as
// yaw does.
float LocalYaw(const Vector3& p) { return std::atan2(p.x, p.z) * Math::kRad2Deg; }

TEST_F(ViewConeTest, AnOpenFanReachesTheRadiusInEveryStep) {
  // Placed and turned anywhere, the fan is built in its own space.
  cone->GetEntity().GetTransform().SetPosition({2, kViewConeHeight, 3});
  cone->GetEntity().GetTransform().SetEulerAngles({0, 90, 0});
  Frames(1);

  // Forty steps over 80 degrees are 2 degrees each. They need 41 rim points, from -40 to 40, and
  // with the apex that makes 42 vertices and 40 triangles.
  const int steps = cone->StepCount();
  ASSERT_EQ(steps, 40);
  const float stepAngle = 80.0f / static_cast<float>(steps);
  ASSERT_EQ(cone->mesh->name, "View Mesh");
  EXPECT_EQ(cone->meshRenderer->mesh, cone->mesh);
  EXPECT_EQ(cone->mesh->positions[0], Vector3(0));
  EXPECT_EQ(cone->mesh->VertexCount(), static_cast<size_t>(steps + 2));
  EXPECT_EQ(cone->mesh->TriangleCount(), static_cast<size_t>(steps));
  EXPECT_EQ(cone->mesh->Validate(), "");
  const std::vector<Vector3> points = FanPoints(*cone);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(glm::length(points[i]), 6, 1e-3f) << "point " << i;
    EXPECT_NEAR(points[i].y, 0, 1e-4f);
    EXPECT_NEAR(LocalYaw(points[i]), -40 + stepAngle * static_cast<float>(i), 1e-2f) << "point " << i;
  }
  for (const Vector3& normal : cone->mesh->normals) EXPECT_NEAR(normal.y, 1, 1e-4f) << "the fan faces up";
}

// Compares the mesh version before and after a single frame for each change. The cases build on
// one another and must keep their order: the fourth creates nearWall, which later ones move and
// switch off, and the last two leave the radius at 5 with nothing blocking the fan.
TEST_F(ViewConeTest, TheFanIsRebuiltOnlyWhenTheConeOrAnObstacleInItsReachChanged) {
  Frames(1);
  Entity& farWall = MakeBox({30, 1.25f, 0}, {4, 2.5f, 0.2f});
  Entity& lowWall = MakeBox({0, 1.25f, 4}, {4, 2.5f, 0.2f}, "Untagged", Layers::Default);
  // This frame comes after both walls are made, so their appearance is dealt with before the first
  // case expects no rebuild.
  Frames(1);
  struct Case {
    const char* name;
    std::function<void()> change;
    bool rebuilt;
  };
  Entity* nearWall = nullptr;
  const Case cases[] = {
      {"nothing changed", [] {}, false},
      {"a wall far off moved",
       [&] {
         farWall.GetTransform().Translate({0, 0, 1});
       },
       false},
      {"a wall off the obstacle layer moved in front",
       [&] {
         lowWall.GetTransform().Translate({0, 0, -1});
       },
       false},
      {"a wall appeared in front",
       [&] {
         nearWall = &MakeBox({0, 1.25f, 3.1f}, {4, 2.5f, 0.2f});
       },
       true},
      {"the wall in front moved",
       [&] {
         nearWall->GetTransform().Translate({0, 0, 1});
       },
       true},
      {"the cone turned",
       [&] {
         cone->GetEntity().GetTransform().SetEulerAngles({0, 30, 0});
       },
       true},
      {"the cone moved",
       [&] {
         cone->GetEntity().GetTransform().Translate({0.5f, 0, 0});
       },
       true},
      {"the cone's radius changed", [&] { cone->viewRadius = 5; }, true},
      {"the wall in front went away", [&] { nearWall->SetActive(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t version = cone->mesh->Version();
    c.change();
    Frames(1);
    EXPECT_EQ(cone->mesh->Version() != version, c.rebuilt);
  }
  // After all that the fan is the one a first build gives: open, at the last radius.
  for (const Vector3& p : FanPoints(*cone)) EXPECT_NEAR(glm::length(p), 5, 1e-3f);
}

// The box spans x from -4 to 0.5 and its near face is at z = 3, so the edge of the shadow lies at
// atan(0.5 / 3), about 9.46 degrees. Everything in the fan to the left of that meets the wall,
// even at -40 degrees, where the face is crossed at x = -2.52.
TEST_F(ViewConeTest, AWallCutsTheFanWithOneRefinedPointOnEachSideOfItsEdge) {
  // The wall's face at z = 3 covers the fan left of its corner (0.5, 3).
  MakeBox({-1.75f, 1.25f, 3.1f}, {4.5f, 2.5f, 0.2f});
  Frames(1);
  const float cornerYaw = std::atan2(0.5f, 3.0f) * Math::kRad2Deg;
  const std::vector<Vector3> points = FanPoints(*cone);
  // The 41 regular rim points are joined by two more, one for each side of the edge.
  ASSERT_EQ(points.size(), static_cast<size_t>(cone->StepCount() + 1 + 2));

  int onWall = 0, open = 0;
  for (const Vector3& p : points) {
    const bool wall = LocalYaw(p) < cornerYaw;
    if (wall) {
      EXPECT_NEAR(p.z, 3, 1e-3f) << "a ray that meets the wall ends on its face";
      ++onWall;
    } else {
      EXPECT_NEAR(glm::length(p), 6, 1e-3f) << "a ray past the wall reaches the radius";
      ++open;
    }
  }
  EXPECT_GT(onWall, 0);
  EXPECT_GT(open, 0);

  // Each side of the edge has a point far closer to it than the fan's step.
  const float step = 80.0f / static_cast<float>(cone->StepCount());
  // Both start at 180, larger than any gap within the fan, so a side without points would fail the
  // check below. The limit is 2 / 8 = 0.25 degrees; the regular rays at 8 and 10 degrees miss the
  // edge by about 1.46 and 0.54, so only the refined points can meet it.
  float nearestWallSide = 180, nearestOpenSide = 180;
  for (const Vector3& p : points) {
    const float d = LocalYaw(p) - cornerYaw;
    if (d < 0)
      nearestWallSide = std::min(nearestWallSide, -d);
    else
      nearestOpenSide = std::min(nearestOpenSide, d);
  }
  EXPECT_LT(nearestWallSide, step / 8);
  EXPECT_LT(nearestOpenSide, step / 8);
}

struct StepCase {
  float angle;
  float resolution;
  int steps;
};

// The count is angle times resolution: 9 * 0.5 = 4.5 goes down to 4, and 11 * 0.5 = 5.5 goes up to
// 6. Rounding halves upwards would give 5 for the first. The last product is 100 exactly and needs
// no rounding.
TEST_F(ViewConeTest, StepCountRoundsHalvesToEven) {
  for (const StepCase& c : {StepCase{9, 0.5f, 4}, StepCase{11, 0.5f, 6}, StepCase{80, 1.25f, 100}}) {
    cone->viewAngle = c.angle;
    cone->meshResolution = c.resolution;
    EXPECT_EQ(cone->StepCount(), c.steps) << c.angle << " x " << c.resolution;
  }
}

TEST_F(ViewConeTest, ArcConesAreAlwaysSixByEighty) {
  ArcFOV& other = MakeCone({5, kViewConeHeight, 0}, 0, agent);
  // Both sizes are set before this test runs a frame and have given way to 6 and 80 after it. In
  // the rebuild test the radius is changed once frames have run, and there the fan follows it.
  other.viewRadius = 12;
  other.viewAngle = 30;
  Frames(1);
  EXPECT_EQ(other.ViewRadius(), 6);
  EXPECT_EQ(other.ViewAngle(), 80);
}

// ---- the standalone and the round cones ----

TEST_F(WatcherTest, TestConeKeepsItsSizeAndSeesInAnyPhaseAndInBushes) {
  Entity& holder = ActiveScene().CreateEntity("TestCone");
  holder.GetTransform().SetPosition({0, kViewConeHeight, 0});
  MeshRenderer& renderer = holder.AddComponent<MeshRenderer>();
  TestFOV& cone = holder.AddComponent<TestFOV>();
  cone.viewRadius = 10;
  cone.viewAngle = 60;
  cone.meshRenderer = &renderer;
  cone.matGreen = ViewConeGreenMaterial();
  cone.matRed = ViewConeRedMaterial();
  flow->protocol = MovementProtocol::InBridge;
  // Nine units away is within the radius of 10 set above but outside the 6 of an arc cone, so
  // seeing him also shows that the size was kept.
  PlaceHero({0, 0, 9});
  Frames(7);  // its tests run every 0.1 s
  EXPECT_TRUE(cone.playerInSight);
  EXPECT_EQ(renderer.material, cone.matRed);
  EXPECT_EQ(cone.mesh->VertexCount(), static_cast<size_t>(cone.StepCount() + 2));

  hero->InBush = true;
  Frames(7);
  EXPECT_TRUE(cone.playerInSight) << "bushes are no special case";
  hero->justRevived = true;  // the hero's invisibility rule makes him invisible then
  Frames(7);
  EXPECT_FALSE(cone.playerInSight);
  EXPECT_EQ(renderer.material, cone.matGreen);
}

TEST_F(WatcherTest, RoundConeSeesAllAroundThroughWallsButNotIntoBushes) {
  auto& agent = ActiveScene().CreateEntity("Camera").AddComponent<SecurityCamera>();
  Entity& holder = ActiveScene().CreateEntity("RoundCone");
  MeshRenderer& disc = holder.AddComponent<MeshRenderer>();
  RoundFOV& round = holder.AddComponent<RoundFOV>();
  round.viewRadius = 3;
  round.securityAgent = &agent;
  round.fovRenderers = {&disc};
  round.matGreen = ViewConeGreenMaterial();
  round.matRed = ViewConeRedMaterial();
  // The wall stands at z = -1, between the cone and the hero at -2.9, and is as tall as the one
  // that blocks an arc cone.
  MakeBox({0, 1.25f, -1}, {4, 2.5f, 0.3f});
  flow->protocol = MovementProtocol::InBridge;

  PlaceHero({0, 0, -2.9f});  // behind a wall, outside any angle
  Frames(7);
  EXPECT_TRUE(round.playerInSight);
  EXPECT_TRUE(agent.IsPlayerInSight);
  EXPECT_EQ(disc.material, round.matRed);

  hero->InBush = true;
  Frames(7);
  EXPECT_FALSE(round.playerInSight);
  EXPECT_FALSE(agent.IsPlayerInSight);
  EXPECT_EQ(disc.material, round.matGreen);

  // He leaves the bush before moving to 3.1, so that only the distance beyond the radius of 3 can
  // keep him unseen.
  hero->InBush = false;
  PlaceHero({0, 0, -3.1f});
  Frames(7);
  EXPECT_FALSE(round.playerInSight);
}

}  // namespace
}  // namespace hb::test
