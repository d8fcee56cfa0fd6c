/*
 * Walks navigation agents over small meshes built on the spot and checks the motion frame by
 * frame. A fixture describes floors and obstacles as boxes, builds the mesh, then warps an agent
 * onto it; tests set a destination, run frames and compare position, velocity, yaw and path state
 * with limits derived from the agent's own settings. The mesh has to be built before the warp,
 * since a warp needs a surface nearby. Later tests rebuild or clear the mesh under a walking agent
 * to see how it reacts.
 */
#include "NavTestWorld.h"

#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"

#include <cmath>
#include <functional>

namespace hb::test {
namespace {

// The frame time that the per-frame limits below are worked out with; it has to match what Frames
// advances by.
constexpr float kDt = 1.0f / 60.0f;

// A 12 x 12 floor with a wall across its middle; a guard stands south of it.
class NavAgentTest : public NavigationTest {
 protected:
  NavAgentTest() {
    // The floor spans x -6 to 6 and z 0 to 12. The wall covers x -3 to 3 and z 5.5 to 6.5, which
    // leaves a gap of 3 at either end to walk through.
    input.walkableBoxes = {Slab(-6, 6, 0, 12)};
    input.obstacleBoxes = {wall};
    EXPECT_TRUE(Build());
    guard = &ActiveScene().CreateEntity("Guard");
    agent = &guard->AddComponent<NavAgent>();
    // These values give the round numbers used below: full speed after 3 / 6 = 0.5 s or 30 frames,
    // and a turn of at most 180 / 60 = 3 degrees a frame.
    agent->speed = 3;
    agent->acceleration = 6;
    agent->angularSpeed = 180;
    EXPECT_TRUE(agent->Warp({0, 0, 2}));
  }

  Vector3 Position() const { return guard->GetTransform().Position(); }
  float Yaw() const { return guard->GetTransform().EulerAngles().y; }
  // The arrival test the guards use.
  bool Arrived() const {
    // Being close is not enough while a path remains: the agent must also have come to rest.
    // Without a path the velocity is not asked for.
    return agent->RemainingDistance() <= agent->stoppingDistance &&
           (!agent->HasPath() || agent->Velocity() == Vector3(0));
  }
  // Runs frames until the agent arrives (at most `limit`), calling `eachFrame`
  // after every one; returns the frames run.
  int WalkUntilArrived(
      int limit, const std::function<void()>& eachFrame = [] {}) {
    for (int frame = 1; frame <= limit; ++frame) {
      // A frame runs before the first check, so a destination set just before is acted on at least
      // once and the result is never 0.
      Frames(1);
      eachFrame();
      if (Arrived()) return frame;
    }
    ADD_FAILURE() << "did not arrive in " << limit << " frames";
    return limit;
  }

  // The wall is built from wallSize, and members are initialised in the order of their
  // declaration, so wallSize has to stay first.
  const Vector3 wallSize{6, 2, 1};
  const NavBox wall = NavBox::FromCenterSize({0, 1, 6}, wallSize);
  Entity* guard = nullptr;
  NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, WalksARouteAroundTheWallAndStopsWithinStoppingDistance) {
  agent->stoppingDistance = 0.5f;
  guard->GetTransform().SetEulerAngles({0, 180, 0});  // facing away from the first stop
  // The first and third legs would cross the wall on a straight line, so they need a way round it;
  // the second stays on the north side.
  const Vector3 route[] = {{0, 0, 10}, {4, 0, 10}, {-4, 0, 1}};
  for (const Vector3& stop : route) {
    SCOPED_TRACE(stop.z);
    ASSERT_TRUE(agent->SetDestination(stop));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    // Counted anew for each leg, because the agent starts each one from rest. The speed allowed
    // after n frames is 6 * n / 60: 1 at frame 10, and the full 3 from frame 30 on.
    int frame = 0;
    float yaw = Yaw();
    WalkUntilArrived(900, [&] {
      ++frame;
      const Vector3 p = Position();
      // Inside the callback a failed ASSERT ends that one call; the walk itself goes on.
      ASSERT_TRUE(OnMesh(p)) << p.x << ", " << p.y << ", " << p.z;
      EXPECT_FALSE(NearFootprint(wall, wallSize, p, settings.agentRadius - 0.1f)) << p.x << ", " << p.z;
      const float speedNow = glm::length(Vector3(agent->Velocity().x, 0, agent->Velocity().z));
      EXPECT_LE(speedNow, agent->speed + 1e-3f);
      EXPECT_LE(speedNow, agent->acceleration * kDt * frame + 1e-3f) << "speeds up no faster than acceleration";
      // DeltaAngle takes the short way round, so a step from 359 to 1 degree counts as 2 and not
      // as 358.
      EXPECT_LE(std::abs(Math::DeltaAngle(yaw, Yaw())), agent->angularSpeed * kDt + 0.01f);
      yaw = Yaw();
    });
    const float left = Math::HorizontalDistance(Position(), stop);
    EXPECT_LE(left, agent->stoppingDistance + 0.05f);
    EXPECT_GE(left, agent->stoppingDistance - 0.1f) << "stops at the stopping distance, not on the spot";
    EXPECT_EQ(agent->Velocity(), Vector3(0));
    EXPECT_TRUE(agent->HasPath());
    const Vector3 stoppedAt = Position();
    Frames(30);
    EXPECT_EQ(Position(), stoppedAt) << "an arrived agent stays put";
  }
  // The wide tolerance is there because the last stretch comes round an end of the wall and not
  // straight from the previous stop.
  EXPECT_NEAR(Math::DeltaAngle(Yaw(), Math::YawOf(Vector3(-4, 0, 1) - Vector3(4, 0, 10))), 0, 25)
      << "faces roughly where it last walked";
}

TEST_F(NavAgentTest, WarpPlacesOnTheMeshAndDropsThePath) {
  ASSERT_TRUE(agent->SetDestination({-4, 0, 10}));
  Frames(20);
  ASSERT_TRUE(agent->Warp({3, 2, 9}));
  EXPECT_LT(glm::distance(Position(), Vector3(3, 0, 9)), 0.1f) << "lands on the surface below";
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->Velocity(), Vector3(0));

  // A refused warp must leave the agent where the last one put it.
  EXPECT_FALSE(agent->Warp({40, 0, 40})) << "no mesh near";
  EXPECT_LT(glm::distance(Position(), Vector3(3, 0, 9)), 0.1f);

  ASSERT_TRUE(agent->SetDestination({-4, 0, 10}));
  Frames(20);
  const Vector3 walking = Position();
  // Shows that the agent had really set off, so that the reset below has a walk to interrupt.
  // Speeding up at 6 for a third of a second covers about 0.33.
  EXPECT_GT(glm::distance(walking, Vector3(3, 0, 9)), 0.3f);
  // The checks that follow run before another frame does, so path, status, velocity and remaining
  // distance must all be cleared by the call itself.
  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::None);
  EXPECT_EQ(agent->Velocity(), Vector3(0));
  EXPECT_EQ(agent->RemainingDistance(), 0);
  Frames(30);
  EXPECT_EQ(Position(), walking);
  EXPECT_TRUE(Arrived()) << "no path counts as arrived";
}

struct OffMeshCase {
  const char* name;
  Vector3 destination;
  bool accepted;
  float nearest;  // how close (horizontally) the mesh lets the agent come
};

TEST_F(NavAgentTest, DestinationOffTheMeshNeverTakesTheAgentOffIt) {
  // The mesh ends about an agent's radius inside the real edge, and cutting the floor into cells
  // can cost up to one more. The first destination lies at z 13, 1 past the edge at 12, so the
  // agent may end up 1 + inset away. Inside the wall, the near face at 5.5 is 0.5 from the target
  // at z 6.
  const float inset = settings.agentRadius + settings.cellSize;
  const OffMeshCase cases[] = {
      {"past the far edge", {0, 0, 13}, true, 1 + inset},
      {"past the side edge", {7, 0, 3}, true, 1 + inset},
      {"inside the wall", {1, 1, 6}, true, 0.5f + inset},
      {"far from any mesh", {0, 0, 30}, false, 0},
  };
  for (const OffMeshCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts every case at the same start and drops the path left by the one before.
    ASSERT_TRUE(agent->Warp({0, 0, 2}));
    EXPECT_EQ(agent->SetDestination(c.destination), c.accepted);
    if (!c.accepted) {
      Frames(30);
      EXPECT_LT(glm::distance(Position(), Vector3(0, 0, 2)), 0.01f) << "a refused destination does not move it";
      continue;
    }
    WalkUntilArrived(600, [&] {
      const Vector3 p = Position();
      ASSERT_TRUE(OnMesh(p)) << p.x << ", " << p.y << ", " << p.z;
    });
    EXPECT_LT(Math::HorizontalDistance(Position(), c.destination), c.nearest + 0.1f);
  }
}

TEST_F(NavAgentTest, MovedFromOutsideItReturnsToTheNearestMeshPoint) {
  ASSERT_TRUE(agent->SetDestination({-4, 0, 1}));
  // Writes the transform directly, behind the agent's back. The next frame has to notice and bring
  // it back inside x 6 - 0.4 = 5.6.
  guard->GetTransform().SetPosition({7, 0.5f, 3});  // beside the floor, beyond its east edge
  Frames(1);
  EXPECT_LT(Position().x, 6 - settings.agentRadius);
  EXPECT_TRUE(OnMesh(Position()));
  EXPECT_TRUE(agent->HasPath()) << "keeps its destination from the new place";
  WalkUntilArrived(600);
  EXPECT_LT(Math::HorizontalDistance(Position(), {-4, 0, 1}), 0.05f);
}

TEST_F(NavAgentTest, StoppedAgentBrakesAndHoldsUntilReleased) {
  ASSERT_TRUE(agent->SetDestination({-5, 0, 2}));
  // Twice the time needed to reach full speed, and still far enough from the target that it has
  // not begun to slow down.
  Frames(60);
  ASSERT_GT(glm::length(agent->Velocity()), 2.5f);
  agent->isStopped = true;
  Frames(10);
  // From 3, ten frames of braking at 6 take off 1, so about 2 is left; 0.2 is tolerance. A full
  // stop needs 30 frames, which the next 50 cover.
  EXPECT_LT(glm::length(agent->Velocity()), 3 - 6 * 10 * kDt + 0.2f) << "brakes at its acceleration";
  Frames(50);
  EXPECT_EQ(agent->Velocity(), Vector3(0));
  const Vector3 held = Position();
  Frames(30);
  EXPECT_EQ(Position(), held);
  EXPECT_TRUE(agent->HasPath());
  agent->isStopped = false;
  WalkUntilArrived(300);
  EXPECT_LT(Math::HorizontalDistance(Position(), {-5, 0, 2}), 0.05f);
}

TEST_F(NavAgentTest, DisabledAgentTakesNoDestinationAndDropsItsPath) {
  ASSERT_TRUE(agent->SetDestination({-4, 0, 1}));
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->SetDestination({-4, 0, 1}));
  const Vector3 at = Position();
  Frames(20);
  EXPECT_EQ(Position(), at);
  // Enabling does not bring the dropped path back; it makes the agent accept a new destination.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->SetDestination({-4, 0, 1}));
}

TEST_F(NavAgentTest, KeepsItsRotationWhenNotUpdatingIt) {
  agent->updateRotation = false;
  guard->GetTransform().SetEulerAngles({0, 200, 0});
  // The way leads along +x, a yaw of 90, so an agent that still turned would visibly leave 200.
  ASSERT_TRUE(agent->SetDestination({5, 0, 2}));
  WalkUntilArrived(300);
  EXPECT_NEAR(Yaw(), 200, 1e-3f);
}

TEST_F(NavAgentTest, AgentWiderThanTheMeshIsWarnedAboutOnce) {
  LogCapture log;
  agent->radius = settings.agentRadius + 0.2f;
  guard->GetTransform().SetPosition({0, 0, 3});  // an outside move: the agent re-anchors
  Frames(1);
  ASSERT_TRUE(agent->SetDestination({-4, 0, 1}));
  EXPECT_EQ(log.Count("wider than the 0.4 the navigation mesh was built for"), 1);
  // With a fitting radius, the rebuild and the re-anchoring it brings must not add a second
  // warning.
  agent->radius = settings.agentRadius;
  ASSERT_TRUE(Build());
  Frames(1);
  EXPECT_EQ(log.Count("wider than"), 1);
}

// Island A (z 0..10) and island B (z 14..24), no bridge at first.
class NavAgentIslandsTest : public NavigationTest {
 protected:
  NavAgentIslandsTest() {
    input.walkableBoxes = {Slab(-5, 5, 0, 10), Slab(-5, 5, 14, 24)};
    EXPECT_TRUE(Build());
    guard = &ActiveScene().CreateEntity("Guard");
    agent = &guard->AddComponent<NavAgent>();
    agent->speed = 4;
    agent->acceleration = 10;
    EXPECT_TRUE(agent->Warp({0, 0, 2}));
  }
  void WalkUntilStill(int limit) {
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      // An agent that has not set off yet also counts as still, so callers run a few frames first
      // where needed.
      if (agent->Velocity() == Vector3(0)) return;
    }
    ADD_FAILURE() << "still walking after " << limit << " frames";
  }

  Entity* guard = nullptr;
  NavAgent* agent = nullptr;
};

TEST_F(NavAgentIslandsTest, WalksToTheNearEdgeOfAnUnreachableIslandAndOnOnceABridgeIsBuilt) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
  Frames(5);
  WalkUntilStill(400);
  EXPECT_NEAR(guard->GetTransform().Position().z, 10 - settings.agentRadius, 0.15f);

  // The bridge reaches 1 unit into each island, so the three floors join into one surface. The
  // destination is not set again: the agent must have kept the original one while it stood at the
  // edge.
  input.walkableBoxes.push_back(Slab(-1.5f, 1.5f, 9, 15));
  ASSERT_TRUE(Build());
  Frames(1);
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete) << "re-plans on the new mesh by itself";
  WalkUntilStill(400);
  EXPECT_LT(Math::HorizontalDistance(guard->GetTransform().Position(), {0, 0, 20}), 0.05f);
}

TEST_F(NavAgentIslandsTest, ClearedMeshStopsTheAgent) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  Frames(20);
  // Takes the mesh away in mid-walk. The frame after it lets the agent notice, and the position is
  // read only then.
  navigation.Clear();
  Frames(1);
  const Vector3 at = guard->GetTransform().Position();
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->Velocity(), Vector3(0));
  Frames(20);
  EXPECT_EQ(guard->GetTransform().Position(), at);
  EXPECT_FALSE(agent->SetDestination({0, 0, 8}));
}

TEST_F(NavigationTest, AgentKeepsToTheSurfaceUpARamp) {
  // A floor at height 0 (z 0..6), a ramp rising 1.5 over 6 units, an upper floor at 1.5.
  input.walkableBoxes = {Slab(-2, 2, 0, 6), Slab(-2, 2, 12, 18, 1.5f)};
  input.walkableTriangles = {{{-2, 0, 6}, {-2, 1.5f, 12}, {2, 1.5f, 12}}, {{-2, 0, 6}, {2, 1.5f, 12}, {2, 0, 6}}};
  ASSERT_TRUE(Build());
  Entity& guard = ActiveScene().CreateEntity("Guard");
  NavAgent& agent = guard.AddComponent<NavAgent>();
  ASSERT_TRUE(agent.Warp({0, 0, 1}));
  ASSERT_TRUE(agent.SetDestination({0, 1.5f, 17}));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  // The true height at z: 0 up to z 6, then 0.25 for each unit, then 1.5 from z 12. Halfway up, at
  // z 9, it is 3 * 1.5 / 6 = 0.75.
  auto ground = [](float z) { return Math::Clamp((z - 6) * 1.5f / 6, 0, 1.5f); };
  float worst = 0;
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    const Vector3 p = guard.GetTransform().Position();
    // Keeps the largest gap seen over the whole walk, so a brief sinking or floating at a bend is
    // not missed.
    worst = std::max(worst, std::abs(p.y - ground(p.z)));
    if (agent.Velocity() == Vector3(0)) break;
  }
  EXPECT_LT(glm::distance(guard.GetTransform().Position(), Vector3(0, 1.5f, 17)), 0.1f);
  // Voxels round a slope up by up to two cell heights where it bends.
  EXPECT_LT(worst, 2.5f * settings.cellHeight);
}

}  // namespace
}  // namespace hb::test
