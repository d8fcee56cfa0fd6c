/*
 * Runs guards frame by frame through a built stage and checks how their state machine answers to
 * the route, the hero and the alert. Most tests keep one order: build the nav mesh, place the
 * guards, start the stage, then move the hero or set a flag and let frames pass. States are
 * compared as strings made from the guard's state name and its patrol point index. Several tests
 * also follow the alert from a guard's own flag to the shared security manager, which catches up
 * on its next frame.
 */
#include "GuardStage.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "game/security/AlertStates.h"
#include "game/security/PatrolStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hb::test {
namespace {

// Height is left out, so a guard still compares well with points given at y 0.
float Distance(const Guard& guard, const Vector3& point) {
  return Math::HorizontalDistance(guard.GetTransform().Position(), point);
}

// Finds the index by trying the two state types that carry one. Any other state, or no state,
// gives -1, which cannot be mistaken for a real index because these start at 0; StateOf relies on
// that to leave out the brackets.
int PointIndexOf(const Guard& guard) {
  if (const auto* patrol = dynamic_cast<const PatrolState*>(guard.CurrentState())) return patrol->patrolPointIndex;
  if (const auto* watch = dynamic_cast<const WatchState*>(guard.CurrentState())) return watch->patrolPointIndex;
  return -1;
}

// "PatrolState(2)", "WatchState(1)", "FireState", ...
std::string StateOf(const Guard& guard) {
  const int index = PointIndexOf(guard);
  return index < 0 ? guard.stateName : guard.stateName + "(" + std::to_string(index) + ")";
}

class GuardTest : public GuardStageTest {
 protected:
  // The states a guard goes through over `seconds`, each change once.
  std::vector<std::string> StatesOver(const Guard& guard, double seconds) {
    // Begins with the state at the time of the call, so the list is never empty and back() in the
    // loop is valid.
    std::vector<std::string> states{StateOf(guard)};
    // One step is a sixtieth of a second, so 16 seconds make 960 frames. Rounding instead of
    // truncating keeps a product just below a whole number from losing a frame.
    for (long frame = 0; frame < std::lround(seconds * 60); ++frame) {
      Frames(1);
      // The state is looked at once after each frame, so one that is entered and left within a
      // single frame does not show up in the list.
      if (StateOf(guard) != states.back()) states.push_back(StateOf(guard));
    }
    return states;
  }
};

TEST_F(GuardTest, TheRouteChoosesTheFirstStateAndWhereTheGuardStarts) {
  BuildNavMesh();
  struct Case {
    const char* what;
    std::vector<RoutePoint> route;
    std::string state;
    Vector3 start;
  };
  // Both helpers keep the cases short: a walk point has just a position and the spawn flag, a stop
  // point is also marked for watching, over -20 to 20 degrees.
  const auto walk = [](float x, float z, bool spawn = false) { return RoutePoint{{x, 0, z}, spawn}; };
  const auto stop = [](float x, float z, bool spawn = false) { return RoutePoint{{x, 0, z}, spawn, true, -20, 20}; };
  // A guard starting on a walk-through point heads for the next one, so spawn index 2 gives
  // PatrolState(3). On a stop point it watches first, so spawn index 2 gives WatchState(2).
  // Without a spawn flag point 0 is the start, and a single walk-through point leaves nothing to
  // walk to.
  const std::vector<Case> cases = {
      {"no points", {}, "StasisState", {-7, 0, 7}},
      {"one point to walk through", {walk(-5, 5)}, "StasisState", {-5, 0, 5}},
      {"one stop point", {stop(-3, 3)}, "WatchState(0)", {-3, 0, 3}},
      {"spawn point third of five",
       {walk(0, 0), walk(1, 1), walk(2, 2, true), walk(3, 3), walk(4, 4)},
       "PatrolState(3)",
       {2, 0, 2}},
      {"spawn point the last, a stop point",
       {walk(6, -2), walk(6, -4), stop(6, -6, true)},
       "WatchState(2)",
       {6, 0, -6}},
      {"no spawn point", {walk(-6, -2), walk(-6, -5)}, "PatrolState(1)", {-6, 0, -2}},
  };
  std::vector<Guard*> guards;
  for (const Case& c : cases) guards.push_back(&PlaceGuard(c.route));
  // An empty route gives the guard no position of its own, so the test sets one by hand before the
  // stage starts and expects the guard to stay there.
  guards[0]->GetTransform().SetPosition({-7, 0, 7});
  StartStage();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(StateOf(*guards[i]), cases[i].state);
    EXPECT_LT(Distance(*guards[i], cases[i].start), 0.2f);
    EXPECT_TRUE(guards[i]->fovObj->ActiveSelf());
    EXPECT_FALSE(guards[i]->alertObj->ActiveSelf());
  }
}

TEST_F(GuardTest, APatrolWalksItsPointsInTurnAndWatchesAtStopPoints) {
  BuildNavMesh();
  Guard& guard = PlaceGuard({{{-6, 0, 4}}, {{0, 0, 4}, false, true, -30, 30, 1, 0.5f}, {{6, 0, 4}}});
  StartStage();
  EXPECT_EQ(guard.anim->CurrentState(), "Walk");
  // After the last point the route wraps to point 0. The middle point is the stop point, so index
  // 1 shows up first as the patrol's goal and then as the watch.
  const std::vector<std::string> expected = {"PatrolState(1)", "WatchState(1)", "PatrolState(2)", "PatrolState(0)",
                                             "PatrolState(1)"};
  std::vector<std::string> states = StatesOver(guard, 16);
  // Sixteen seconds may bring more changes than the five expected, so the surplus is cut off. Too
  // few changes still fail, because the list then stays shorter than the expected one.
  states.resize(std::min(states.size(), expected.size()));
  EXPECT_EQ(states, expected);
}

TEST_F(GuardTest, AGuardWithOneStopPointWatchesForEverPausingAtEachEnd) {
  BuildNavMesh();
  const float interval = 0.5f;
  Guard& guard = PlaceGuard({{{0, 0, 4}, false, true, -30, 30, 1, interval, true}});
  StartStage();
  EXPECT_EQ(guard.anim->CurrentState(), "Idle");
  // The yaw as a signed angle; count the frames it rests at each end.
  int framesAtUpper = 0, framesAtLower = 0, endsReached = 0;
  float previous = 0;
  // 330 frames are 5.5 seconds, enough for the guard to leave an end at least four times.
  for (int frame = 0; frame < 330; ++frame) {
    Frames(1);
    // Read as a signed angle, a yaw of 330 becomes -30, so both ends of the range can be checked
    // around zero.
    const float yaw = Math::DeltaAngle(0, guard.Yaw());
    EXPECT_LE(std::abs(yaw), 30.01f);
    const bool resting = std::abs(yaw - previous) < 1e-4f;
    if (resting && std::abs(yaw - 30) < 0.01f) ++framesAtUpper;
    if (resting && std::abs(yaw + 30) < 0.01f) ++framesAtLower;
    // An end is counted when the guard leaves it: the first moving frame whose previous yaw was
    // within 0.01 of 30 or -30.
    if (!resting && (std::abs(previous - 30) < 0.01f || std::abs(previous + 30) < 0.01f)) ++endsReached;
    previous = yaw;
  }
  EXPECT_EQ(StateOf(guard), "WatchState(0)");
  EXPECT_GE(endsReached, 4) << "it keeps sweeping";
  // Each pause lasts the interval (a frame's rounding either way).
  EXPECT_NEAR(framesAtUpper / static_cast<float>(endsReached / 2), interval * 60, 2);
  EXPECT_NEAR(framesAtLower / static_cast<float>(endsReached - endsReached / 2), interval * 60, 2);
}

TEST_F(GuardTest, TheWatchSetUpTurnsTheShorterWayIntoTheRange) {
  Guard& guard = PlaceGuard({{{0, 0, 0}, false, true}});
  StartStage();
  struct Case {
    float yaw, angle1, angle2;
    bool clockwiseFirst;
    bool clockwise;  // expected first direction: increasing yaw
    float rotY;      // where the sweep starts
  };
  // The starting yaw is expressed in the turn that suits the range: 350 becomes -10 for [-30, 30],
  // while 200 stays 200 for [100, 180]. Outside the range the nearer end decides the direction and
  // the point's own first direction is ignored: 270 is 60 degrees from -30 but 120 from 30, so the
  // yaw increases.
  const Case cases[] = {
      {10, -30, 30, true, true, 10},                                       // inside: the point's first direction
      {10, -30, 30, false, false, 10},   {350, -30, 30, true, true, -10},  // inside, read as a negative yaw
      {90, -30, 30, true, false, 90},                                      // past the upper end: back down to it
      {270, -30, 30, false, true, -90},                                    // nearer the lower end: up to it from below
      {30, -30, 30, true, false, 30},                                      // on the upper end
      {200, 100, 180, true, false, 200}, {60, 100, 180, true, true, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " into [" << c.angle1 << ", " << c.angle2 << "]");
    PatrolPoint& point = *guard.PointAt(0);
    point.angle1 = c.angle1;
    point.angle2 = c.angle2;
    point.isClockwiseFirst = c.clockwiseFirst;
    guard.SetYaw(c.yaw);
    // A separate state object is entered by hand, so each case can look at the fresh sweep without
    // waiting for the guard's own state to change. The point and the yaw are set beforehand,
    // because the sweep is worked out from them.
    WatchState watch(guard, 0);
    watch.Enter();
    EXPECT_EQ(watch.sweep.clockwise, c.clockwise);
    EXPECT_NEAR(watch.sweep.rotY, c.rotY, 1e-3f);
  }
}

TEST_F(GuardTest, AGuardFacingOutsideItsRangeTurnsStraightToTheNearerEnd) {
  Guard& guard = PlaceGuard({{{0, 0, 0}, false, true, -30, 30, 2}}, 90);
  StartStage();
  const double start = Time::GameTime();
  float previous = guard.Yaw();
  // The guard starts at yaw 90, and the loop ends once it has come down to the upper end of its
  // range.
  while (Math::DeltaAngle(0, guard.Yaw()) > 30) {
    Frames(1);
    ASSERT_LT(guard.Yaw(), previous + 1e-3f) << "it turns down from 90 to 30, never up through 180";
    previous = guard.Yaw();
    // An assertion rather than an expectation, so that a guard that stops turning ends the test
    // instead of keeping the loop running for ever.
    ASSERT_LT(Time::GameTime() - start, 2);
  }
  // From 90 down to 30 are 60 degrees, which at 70 degrees a second take about 0.86 s; two frames
  // of slack cover the start and the last step.
  EXPECT_NEAR(Time::GameTime() - start, 60.0 / 70.0, 2.0 / 60);
}

TEST_F(GuardTest, AGuardThatSeesTheHeroButCannotReachHimKeepsItsStateAndTheAlert) {
  // The platform has to exist before the nav mesh is built, so that it becomes a part of the mesh
  // with no way across the gap.
  MakePlatform(-3, 3, 11.5f, 16);  // an island across a gap
  BuildNavMesh();
  Guard& guard = PlaceGuard({{{0, 0, 8}}}, 0);
  StartStage();
  PlaceHero({0, 0, 13});  // 5 ahead of the guard, in its cone
  RunSeconds(1);
  EXPECT_TRUE(guard.IsPlayerInSight);
  EXPECT_FALSE(guard.sameRoomWithPlayer);
  EXPECT_EQ(StateOf(guard), "StasisState") << "no firing, no chasing";
  EXPECT_TRUE(guard.IsInAlertState) << "its cone alerted it on first sight";
  EXPECT_TRUE(manager->IsInAlertState());
  EXPECT_TRUE(ExitClosed());
  EXPECT_TRUE(guard.alertObj->ActiveSelf());

  // Out of its sight and on its platform again: the guard can reach him, and
  // now investigates; the alert lasts until it gives up.
  PlaceHero({-8, 0, -8});
  RunSeconds(0.5);
  EXPECT_FALSE(guard.IsPlayerInSight);
  EXPECT_TRUE(guard.sameRoomWithPlayer);
  EXPECT_TRUE(guard.InState<InvestigateState>());
  EXPECT_TRUE(manager->IsInAlertState());
  ASSERT_TRUE(RunUntil([&] { return guard.InState<PatrolState>(); }, 10));
  EXPECT_FALSE(guard.IsInAlertState);
  // The guard drops its own flag as it goes back to patrolling; the manager's alert and the exit
  // follow on the next evaluation, hence the extra frame.
  Frames(1);
  EXPECT_FALSE(manager->IsInAlertState());
  EXPECT_FALSE(ExitClosed());
}

TEST_F(GuardTest, AConesFirstSightAlertsOnceEveryGuardThatCanReachTheHero) {
  MakePlatform(-3, 3, 11.5f, 16);
  BuildNavMesh();
  hero->invincible = true;  // the seeing guard shoots
  Guard& seeing = PlaceGuard({{{0, 0, -4}}}, 180);
  Guard& reachable = PlaceGuard({{{8, 0, 8}}}, 0);
  Guard& island = PlaceGuard({{{0, 0, 14}}}, 0);
  PlaceHero({9, 0, -9});  // behind them all while their reachability checks run
  StartStage();
  // Reachability has to be settled before the sighting, since it decides which guards the alert
  // goes to.
  PathCheckFrames();
  PlaceHero({0, 0, -7});
  RunSeconds(0.1);
  ASSERT_TRUE(seeing.IsPlayerInSight);
  EXPECT_TRUE(seeing.IsInAlertState);
  EXPECT_TRUE(reachable.IsInAlertState);
  EXPECT_FALSE(island.IsInAlertState) << "it cannot reach the hero";

  // The flag is cleared by hand while the first guard still sees the hero. If the cone raised the
  // alert again during the next second, the flag would be set again.
  reachable.IsInAlertState = false;
  RunSeconds(1);
  EXPECT_TRUE(seeing.IsPlayerInSight);
  EXPECT_FALSE(reachable.IsInAlertState) << "a cone that keeps seeing alerts nobody again";
}

TEST_F(GuardTest, AGuardFiresOnlyWithinItsArcAndTheOverdueShotFiresOnceInside) {
  BuildNavMesh();
  hero->invincible = true;
  Guard& guard = PlaceGuard({{{0, 0, 0}}}, 0);
  guard.speedSteering = 30;  // 25 degrees to turn before the aim is within 10 of him
  guard.attackSpeed = 1.25f;
  // The arc is the full width, so the aim may be up to 10 degrees off on either side.
  guard.firingArc = 20;
  StartStage();
  const float offset = 35 * Math::kDeg2Rad;
  // Yaw runs from +z towards +x, so the sine gives x and the cosine z: the hero stands 4 away at
  // yaw 35, near (2.29, 0, 3.28).
  PlaceHero({4 * std::sin(offset), 0, 4 * std::cos(offset)});

  ASSERT_TRUE(RunUntil([&] { return guard.InState<FireState>(); }, 1));
  const double firingSince = Time::GameTime();
  std::vector<double> shots;
  float aimAtFirstShot = 0;
  std::string previous = guard.anim->CurrentState();
  for (int frame = 0; frame < 3 * 60; ++frame) {
    // Taken before the frame runs, so it is the aim with which the guard enters the frame that may
    // bring the shot.
    const float aim = std::abs(Math::DeltaAngle(guard.Yaw(), YawToHero(guard)));
    Frames(1);
    const std::string state = guard.anim->CurrentState();
    // A shot is recognised by the animator changing into "Fire". Comparing with the previous frame
    // counts an animation that lasts several frames once.
    if (state == "Fire" && previous != "Fire") {
      if (shots.empty()) aimAtFirstShot = aim;
      shots.push_back(Time::GameTime());
    }
    // While no shot has come, each frame must have begun with the aim still outside the 10
    // degrees; a frame that begins inside is expected to bring the shot.
    if (shots.empty()) {
      ASSERT_GT(aim, 10 - 0.01f) << "fired with the aim outside the arc";
    }
    previous = state;
  }
  // The lines below index the first three shots, so fewer must end the test here.
  ASSERT_GE(shots.size(), 3u);
  EXPECT_LE(aimAtFirstShot, 10.0f);
  // Due 0.4 s in, the first shot waited for the turn (25 degrees at 30 per second).
  EXPECT_NEAR(shots[0] - firingSince, 25.0 / 30.0, 0.05);
  // Later shots every firing period (the clock stands still on the frame of a shot).
  EXPECT_NEAR(shots[1] - shots[0], 1 / 1.25, 2.5 / 60);
  EXPECT_NEAR(shots[2] - shots[1], 1 / 1.25, 2.5 / 60);

  const std::vector<PoolObject*> bullets = Pooled(watcherPrefabs.bullet.get());
  ASSERT_FALSE(bullets.empty());
  // The bearing is compared with 35, where the hero stands, and not with the guard's yaw, which
  // may be several degrees off when it shoots.
  const Vector3 flight = bullets[0]->GetTransform().Forward();
  EXPECT_NEAR(Math::DeltaAngle(Math::YawOf(flight), 35), 0, 1) << "the bullet flies at the hero";
}

TEST_F(GuardTest, InPermanentChasingFiringGuardsShareOneClockAndDoNotTurn) {
  // The mission flow's developer flag, as the mission's phase answers it.
  flow->permanentChasing = true;
  BuildNavMesh();
  hero->invincible = true;
  Guard& guard = PlaceGuard({{{0, 0, 0}}}, 0);
  StartStage();
  const float offset = 35 * Math::kDeg2Rad;
  PlaceHero({4 * std::sin(offset), 0, 4 * std::cos(offset)});
  ASSERT_TRUE(RunUntil([&] { return guard.InState<FireState>(); }, 1));
  EXPECT_TRUE(manager->PermanentChasing) << "copied when the cone alerted the guards";
  EXPECT_TRUE(guard.alertObj->ActiveSelf()) << "shown in permanent chasing even with the stage calm";
  EXPECT_FALSE(manager->IsInAlertState());

  // Each shot resets the shared clock to 0.25 s, give or take 0.1.
  std::vector<float> resets;
  float clock = manager->timeTilNextRound;
  for (int frame = 0; frame < 2 * 60; ++frame) {
    Frames(1);
    // The clock runs down between shots, so a value higher than the one a frame before can only
    // come from a reset.
    if (manager->timeTilNextRound > clock) resets.push_back(manager->timeTilNextRound);
    clock = manager->timeTilNextRound;
    EXPECT_NEAR(guard.Yaw(), 0, 1e-3f) << "it shoots where it faces";
  }
  // The longest round is 0.35 s plus a frame, about 0.367 s, so two seconds hold at least 5.45 of
  // them and six resets are needed to pass.
  EXPECT_GE(resets.size(), 2 / (0.35 + 1.0 / 60));
  // Seen after the frame's tick of the clock, which may come after the reset.
  const float frame = 1.0f / 60;
  for (float reset : resets) {
    EXPECT_GE(reset, SecurityManager::kFireRoundTime - SecurityManager::kFireRoundJitter - frame - 1e-4f);
    EXPECT_LE(reset, SecurityManager::kFireRoundTime + SecurityManager::kFireRoundJitter + 1e-4f);
  }
}

TEST_F(GuardTest, TwoInvestigatingGuardsLookAroundTogetherWhenTheFirstArrives) {
  BuildNavMesh();
  // The camera's flag is set by hand, which puts both guards on the chase without either having to
  // see the hero.
  SecurityAgent& camera = PlaceWatcher("Camera");
  const Vector3 lastSeen(0, 0, -8);
  Guard& near = PlaceGuard({{{2, 0, -6}}}, 45);
  Guard& far = PlaceGuard({{{8, 0, 8}}}, 45);
  StartStage();
  // The guards must know that they can reach the hero before the camera reports him, or they would
  // not take up the chase.
  PathCheckFrames();
  PlaceHero(lastSeen);
  camera.IsPlayerInSight = true;
  Frames(2);
  ASSERT_TRUE(near.InState<ChaseState>());
  ASSERT_TRUE(far.InState<ChaseState>());

  // The hero slips away, out of every cone; nobody sees him now.
  camera.IsPlayerInSight = false;
  PlaceHero({-9, 0, 9});
  Frames(2);
  ASSERT_TRUE(near.InState<InvestigateState>());
  ASSERT_TRUE(far.InState<InvestigateState>());
  EXPECT_TRUE(near.IsInAlertState && far.IsInAlertState);
  EXPECT_EQ(near.anim->CurrentState(), "Run");

  // The flag belongs to the manager and is shared: the guard that arrives first raises it, and
  // others that investigate read it.
  ASSERT_TRUE(RunUntil([&] { return manager->ReachedLastPosition; }, 5));
  EXPECT_LT(Distance(near, lastSeen), 0.5f);
  // Gives the far guard a frame to notice the shared flag, whichever of the two is updated first.
  Frames(1);
  const auto* farState = dynamic_cast<const InvestigateState*>(far.CurrentState());
  ASSERT_NE(farState, nullptr);
  EXPECT_TRUE(farState->watchingAround) << "the far guard looks around at once, where it stands";
  EXPECT_TRUE(static_cast<const InvestigateState*>(near.CurrentState())->watchingAround);
  // The far guard began about 18 away, so a distance above 4 shows that it stopped on its way and
  // did not arrive too.
  EXPECT_GT(Distance(far, lastSeen), 4);
  EXPECT_FALSE(far.nma->HasPath());
  EXPECT_EQ(far.anim->CurrentState(), "Idle");
  EXPECT_TRUE(manager->IsInAlertState());

  // Two sweeps over yaw ± 60 with two seconds between them, then back to point 0.
  ASSERT_TRUE(RunUntil([&] { return near.InState<PatrolState>() && far.InState<PatrolState>(); }, 8));
  EXPECT_FALSE(near.IsInAlertState || far.IsInAlertState);
  Frames(1);
  EXPECT_FALSE(manager->IsInAlertState());
}

TEST_F(GuardTest, WhileTheHeroIsDeadNoTransitionFires) {
  BuildNavMesh();
  Guard& guard = PlaceGuard({{{4, 0, 4}}}, 0);
  StartStage();
  PathCheckFrames();
  hero->IsDead = true;
  // This flag alone would send a living hero's guard to investigate, so staying in StasisState
  // shows that the hero's death holds the transition back.
  guard.IsInAlertState = true;
  RunSeconds(0.5);
  EXPECT_EQ(StateOf(guard), "StasisState");
  hero->IsDead = false;
  // One frame is enough after the revival because the alert flag was kept, not dropped, while the
  // hero was dead.
  Frames(1);
  EXPECT_TRUE(guard.InState<InvestigateState>());
}

TEST_F(GuardTest, LeavesFallWhileTheGuardWalksThroughABush) {
  // The bush reaches from -1 to 1 in x and lies across the straight path at z = 2, so the guard
  // has to walk through it.
  Entity& bush = MakeBush({0, 0.75f, 2}, {2, 1.5f, 2});
  BuildNavMesh();
  Guard& guard = PlaceGuard({{{-6, 0, 2}}, {{6, 0, 2}}});
  StartStage();
  ASSERT_TRUE(RunUntil([&] { return guard.BushObject == &bush; }, 5));
  EXPECT_TRUE(guard.leavesPS->IsPlaying());
  EXPECT_LT(Distance(guard, {0, 0, 2}), 1.5f);
  ASSERT_TRUE(RunUntil([&] { return !guard.BushObject; }, 5));
  EXPECT_FALSE(guard.leavesPS->IsPlaying());
  // More than 1 from the middle means that the guard's centre has passed the edge of the bush.
  EXPECT_GT(Distance(guard, {0, 0, 2}), 1);
}

TEST_F(GuardTest, ADeadGuardLiesThreeSecondsThenGoesBackToItsPool) {
  BuildNavMesh();
  Guard& guard = PlaceGuard({{{-6, 0, 4}}, {{6, 0, 4}}});
  StartStage();
  // Lets the guard get under way, so that its death has a path to drop and a walk to stop.
  RunSeconds(0.5);
  guard.Die();
  EXPECT_TRUE(guard.IsDead());
  EXPECT_FALSE(guard.fovObj->ActiveSelf());
  EXPECT_FALSE(guard.nma->HasPath());
  EXPECT_EQ(guard.anim->CurrentState(), "Die");
  BlobShadow* shadow = guard.GetEntity().GetComponentInChildren<BlobShadow>(true);
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->Enabled()) << "the fallen body casts no round shadow at the feet";
  const Vector3 fallen = guard.GetTransform().Position();
  // 2.9 s and then 0.2 s more enclose the three seconds: still active just before, back in the
  // pool just after.
  RunSeconds(2.9);
  EXPECT_EQ(guard.Status, PoolObjectStatus::Active);
  EXPECT_EQ(guard.GetTransform().Position(), fallen) << "a dead guard does not walk on";
  RunSeconds(0.2);
  EXPECT_EQ(guard.Status, PoolObjectStatus::Inactive);
  EXPECT_FALSE(guard.GetEntity().ActiveSelf());
  EXPECT_EQ(level->LevelBuildingPool().GetObj<Guard>(guardPrefab.get()), &guard) << "reused for the next stage";
  // The same object is started again, which must undo what its death switched off, the shadow
  // among it.
  guard.StartStage();
  EXPECT_TRUE(shadow->Enabled()) << "standing again";
}

}  // namespace
}  // namespace hb::test
