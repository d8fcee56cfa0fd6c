#include "engine/core/Time.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace hb {
namespace {

using RoutineTest = test::EngineTest;

struct Host : Component {};

Host& MakeHost(Scene& scene, const char* name = "host") { return scene.CreateEntity(name).AddComponent<Host>(); }

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesOnLaterFrames) {
  Host& host = MakeHost(ActiveScene());
  std::vector<long> frames;
  auto body = [&]() -> Routine {
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
  };
  host.StartRoutine(body());
  EXPECT_EQ(frames, (std::vector<long>{0}));
  Frames(3);
  EXPECT_EQ(frames, (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, SecondsCountGameTimeAndRealSecondsIgnoreTheScale) {
  Host& host = MakeHost(ActiveScene());
  double gameDoneAt = -1, realDoneAt = -1;
  auto game = [&]() -> Routine {
    co_await Seconds(1);
    gameDoneAt = Time::RealTime();
  };
  auto real = [&]() -> Routine {
    co_await RealSeconds(1);
    realDoneAt = Time::RealTime();
  };
  host.StartRoutine(game());
  host.StartRoutine(real());
  Time::SetTimeScale(0);
  Frames(90);
  EXPECT_NEAR(realDoneAt, 1.0, 1e-6) << "real seconds pass while game time is paused";
  EXPECT_LT(gameDoneAt, 0);
  Time::SetTimeScale(1);
  Frames(60);
  EXPECT_NEAR(gameDoneAt, 2.5, 1e-6);
}

TEST_F(RoutineTest, ExactlyOneSecondAtSixtyFramesASecond) {
  Host& host = MakeHost(ActiveScene());
  long doneFrame = -1;
  auto wait = [&]() -> Routine {
    co_await Seconds(1);
    doneFrame = Time::FrameCount();
  };
  host.StartRoutine(wait());
  Frames(59);
  EXPECT_EQ(doneFrame, -1);
  Frames(1);
  EXPECT_EQ(doneFrame, 60);
}

TEST_F(RoutineTest, UntilAndNestedRoutines) {
  Host& host = MakeHost(ActiveScene());
  bool gate = false;
  std::vector<std::string> steps;
  auto inner = [&](std::string name) -> Routine {
    steps.push_back(name + " begins");
    co_await Until([&] { return gate; });
    steps.push_back(name + " ends");
  };
  auto instant = [&]() -> Routine {
    steps.push_back("instant");
    co_return;
  };
  auto outer = [&]() -> Routine {
    co_await instant();
    co_await inner("inner");
    steps.push_back("outer continues");
  };
  host.StartRoutine(outer());
  Frames(5);
  EXPECT_EQ(steps, (std::vector<std::string>{"instant", "inner begins"}));
  gate = true;
  Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"instant", "inner begins", "inner ends", "outer continues"}));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
  Host& a = MakeHost(ActiveScene(), "a");
  Host& b = MakeHost(ActiveScene(), "b");
  Host& c = MakeHost(ActiveScene(), "c");
  int ticksA = 0, ticksB = 0, ticksC = 0;
  auto counter = [](int& ticks) -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  a.StartRoutine(counter(ticksA));
  b.StartRoutine(counter(ticksB));
  c.StartRoutine(counter(ticksC));
  Frames(2);
  a.GetEntity().SetActive(false);
  Destroy(b.GetEntity());
  c.SetEnabled(false);
  Frames(3);
  EXPECT_EQ(ticksA, 3);
  EXPECT_EQ(ticksB, 4) << "deferred destruction: the routine still runs in the destroying frame";
  EXPECT_EQ(ticksC, 6);
  a.GetEntity().SetActive(true);
  Frames(1);
  EXPECT_EQ(ticksA, 3) << "reactivation does not restart stopped routines";
}

TEST_F(RoutineTest, RoutineMayDeactivateItsOwnEntity) {
  Host& host = MakeHost(ActiveScene());
  bool after = false;
  auto selfStop = [&]() -> Routine {
    co_await NextFrame();
    host.GetEntity().SetActive(false);
    co_await NextFrame();
    after = true;
  };
  host.StartRoutine(selfStop());
  Frames(3);
  EXPECT_FALSE(after);
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StopRoutineAndFailuresEndOnlyTheirChain) {
  LogCapture log;
  Host& host = MakeHost(ActiveScene());
  Host& failingHost = MakeHost(ActiveScene(), "failing");  // a failure stops its own host's routines
  int ticks = 0;
  bool outerContinued = false;
  auto counter = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  auto outer = [&]() -> Routine {
    co_await failing();
    outerContinued = true;
  };
  RoutineHandle handle = host.StartRoutine(counter());
  failingHost.StartRoutine(outer());
  Frames(2);
  host.StopRoutine(handle);
  Frames(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(outerContinued);
  EXPECT_EQ(log.Count("failed in a routine: boom"), 1);
  EXPECT_FALSE(failingHost.Enabled());
  EXPECT_TRUE(host.Enabled());
  EXPECT_FALSE(host.StartRoutine(Routine()));
}

TEST_F(RoutineTest, AFailureWithoutAHandlerIsLoggedByTheScheduler) {
  LogCapture log;
  const int owner = 0;
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  engine.Routines().Start(&owner, failing());
  Frames(3);
  EXPECT_EQ(log.Count("Routine failed: boom"), 1);
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

}  // namespace
}  // namespace hb
