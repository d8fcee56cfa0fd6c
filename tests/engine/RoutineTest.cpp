/*
 * Drives coroutine routines through a real engine, frame by frame, and checks when they resume,
 * end or get stopped. A routine is started on a host component, runs inside the StartRoutine call
 * up to its first wait, and is then resumed by the scheduler as frames run. The tests cover waits
 * for frames, game time, real time and conditions, stepped animation with Over, nested routines,
 * and the ways a host's state or an exception ends them. Frame counts matter throughout: Frames
 * advances 1/60 s at a time, so 60 of them make one second.
 */
#include "engine/core/Time.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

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
  // A coroutine lambda reaches its captures through the closure object, not through its own frame.
  // The closure is therefore a named local that lives as long as the routine runs; a temporary
  // would leave the resumed body with dangling captures.
  auto body = [&]() -> Routine {
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
  };
  host.StartRoutine(body());
  // No frame has run yet, so this entry comes from the StartRoutine call itself.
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
  // The scale is set before the first frame, so the game wait gains nothing during the next 90
  // frames (1.5 s of real time). It then needs 60 more frames at scale 1, which puts its end at
  // 1.5 + 1 = 2.5 s.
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
  // Split into 59 and 1 to catch an error of one frame either way: rounding in the summed frame
  // times must neither end the wait early nor push it to frame 61.
  Frames(59);
  EXPECT_EQ(doneFrame, -1);
  Frames(1);
  EXPECT_EQ(doneFrame, 60);
}

// A duration played at a fixed frame time, and the frame it should end on.
struct OverCase {
  float frameTime;
  double seconds;
  long frames;
};

TEST_F(RoutineTest, OverStepsFromZeroToExactlyOneOnTheFrameSecondsWouldEnd) {
  // 50 frames of 0.02f add up to a hair under 1 s, and 2 of 0.7f to under 1.4 s.
  for (const OverCase& c : {OverCase{Time::kFixedDeltaTime, 1, 60}, OverCase{0.02f, 1, 50}, OverCase{0.7f, 1.4, 2},
                            OverCase{0.25f, 0.6, 3}}) {
    SCOPED_TRACE(testing::Message() << "frames of " << c.frameTime << " s over " << c.seconds << " s");
    Host& host = MakeHost(ActiveScene());
    // The frame count keeps growing from case to case, so frames are measured from here.
    const long start = Time::FrameCount();
    std::vector<float> fractions;
    std::vector<long> stepFrames;
    long overEnded = -1, secondsEnded = -1;
    auto animate = [&]() -> Routine {
      co_await Over(c.seconds, [&](float fraction) {
        fractions.push_back(fraction);
        stepFrames.push_back(Time::FrameCount() - start);
      });
      overEnded = Time::FrameCount() - start;
    };
    auto wait = [&]() -> Routine {
      co_await Seconds(c.seconds);
      secondsEnded = Time::FrameCount() - start;
    };
    host.StartRoutine(animate());
    host.StartRoutine(wait());
    // The five extra frames would reveal a step taken after the end.
    for (long frame = 0; frame < c.frames + 5; ++frame) engine.RunFrame(c.frameTime);

    // For 0.6 s in frames of 0.25 s the fractions are 0, 0.417, 0.833 and 1: four steps for three
    // frames, the last one held at 1 although 0.75 s have passed.
    ASSERT_EQ(fractions.size(), static_cast<size_t>(c.frames + 1)) << "one step a frame, the starting frame included";
    EXPECT_EQ(fractions.front(), 0);
    EXPECT_EQ(fractions.back(), 1);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    for (long frame = 0; frame <= c.frames; ++frame) EXPECT_EQ(stepFrames[frame], frame);
    // The last frame is left out because its fraction is cut to 1 and need not match the plain
    // quotient.
    for (long frame = 0; frame < c.frames; ++frame)
      EXPECT_NEAR(fractions[frame], frame * c.frameTime / c.seconds, 1e-5) << "frame " << frame;
    EXPECT_EQ(overEnded, c.frames) << "the awaiting routine goes on in the frame of the last step";
    EXPECT_EQ(secondsEnded, c.frames);
    // Deactivating the entity stops its routines, so none carries over into the next case with
    // references to this one's locals.
    host.GetEntity().SetActive(false);
  }
}

TEST_F(RoutineTest, OverWithNoTimeToTakeStepsOnceWithOneAndWaitsNoFrame) {
  Host& host = MakeHost(ActiveScene());
  // Half a microsecond is treated like zero or a negative duration. No frame is run in this test,
  // so the step and the code after the wait must both happen inside StartRoutine.
  for (const double seconds : {0.0, -1.0, 5e-7}) {
    SCOPED_TRACE(seconds);
    std::vector<float> fractions;
    bool after = false;
    auto animate = [&]() -> Routine {
      co_await Over(seconds, [&](float fraction) { fractions.push_back(fraction); });
      after = true;
    };
    host.StartRoutine(animate());
    EXPECT_EQ(fractions, std::vector<float>{1});
    EXPECT_TRUE(after);
  }
}

TEST_F(RoutineTest, OverCountsGameTimeAndStopsWithItsRoutine) {
  Host& host = MakeHost(ActiveScene());
  std::vector<float> paused, stopped;
  bool pausedEnded = false, stoppedEnded = false;
  // With no captures, the routine depends on no closure. Its reference parameters still point at
  // the caller's variables, which must outlive it.
  auto animate = [](std::vector<float>& fractions, bool& ended) -> Routine {
    co_await Over(1, [&](float fraction) { fractions.push_back(fraction); });
    ended = true;
  };
  host.StartRoutine(animate(paused, pausedEnded));
  const RoutineHandle handle = host.StartRoutine(animate(stopped, stoppedEnded));
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(paused.back(), 0) << "no game time passes at a time scale of 0";
  host.StopRoutine(handle);
  Time::SetTimeScale(2);
  Frames(29);
  EXPECT_FALSE(pausedEnded);
  Frames(1);
  EXPECT_TRUE(pausedEnded) << "twice as fast at a time scale of 2";
  // One step at the start, 30 while paused (a routine is stepped even when no game time passes)
  // and 30 at double speed make 61. The stopped one has only the first 31.
  EXPECT_EQ(paused.size(), 61u);
  EXPECT_EQ(stopped.size(), 31u) << "no step after the stop";
  EXPECT_FALSE(stoppedEnded);
}

TEST_F(RoutineTest, UntilAndNestedRoutines) {
  Host& host = MakeHost(ActiveScene());
  bool gate = false;
  std::vector<std::string> steps;
  // The name is taken by value so that the coroutine frame owns a copy, still valid when the body
  // resumes frames later.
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
  // One frame is enough for both entries: when the inner routine ends, the outer one goes on in
  // the same frame.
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
  // Each counter ticks once on starting and once in each of the first two frames, so all stand at
  // 3 here. A stops at once, B gets one more frame, and C, merely disabled, gets three more.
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
    // The stop comes from inside the running body. The body must not be resumed after its next
    // wait, and the scheduler must not count it as running any more.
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
    // The exception thrown in the inner routine ends the outer one too, so the line after this
    // wait is never reached.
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
  // A default-made Routine has no body to run, and starting it gives a handle that tests false.
  EXPECT_FALSE(host.StartRoutine(Routine()));
}

TEST_F(RoutineTest, AFailureWithoutAHandlerIsLoggedByTheScheduler) {
  LogCapture log;
  const int owner = 0;
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  // The owner is just the address of an int, so there is no component to disable, and the log
  // message differs from the one for a failing host.
  engine.Routines().Start(&owner, failing());
  Frames(3);
  EXPECT_EQ(log.Count("Routine failed: boom"), 1);
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

}  // namespace
}  // namespace hb
