#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

TEST(FramePacerTest, HoldsFramesToTheTargetWithoutRushingAfterAHitch) {
  FramePacer pacer;
  const double period = 1.0 / 50;
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(1.000, 50), 0);                // the first frame sets the schedule
  EXPECT_NEAR(pacer.WaitAfterFrame(1.005, 50), period - 0.005, 1e-9);  // a quick frame waits for its slot
  EXPECT_NEAR(pacer.WaitAfterFrame(1.020 + 0.015, 50), period - 0.015, 1e-9);
  // A hitch far past the next slot starts a new schedule: no burst of short frames.
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(2.0, 50), 0);
  EXPECT_NEAR(pacer.WaitAfterFrame(2.001, 50), period - 0.001, 1e-9);
}

TEST(FramePacerTest, NoTargetMeansNoWait) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(1.0, 0), 0);
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(1.001, 0), 0);
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(1.002, 60), 0);
}

}  // namespace
}  // namespace hb
