/*
 * Checks the arithmetic on frame times: percentiles of plain series first, then a summary of a
 * hundred built frames, then the marks that time real frames. The first two use series whose ranks
 * can be worked out by hand.
 */
#include "engine/core/FrameStatistics.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace hb {
namespace {

std::vector<float> OneTo(int n) {
  std::vector<float> values(static_cast<size_t>(n));
  std::iota(values.begin(), values.end(), 1.0f);
  return values;
}

// Nearest rank: the smallest value that at least p % of the values do not exceed.
TEST(FrameStatisticsTest, PercentilesOfKnownSeries) {
  struct Case {
    std::vector<float> values;
    double percent;
    float expected;
  };
  // For 10 values, 95 % is rank 9.5, rounded up to 10, so the result is the largest value. At 0 %
  // the smallest value is expected, and an empty series gives 0.
  const Case cases[] = {
      {OneTo(100), 50, 50},
      {OneTo(100), 95, 95},
      {OneTo(100), 99, 99},
      {OneTo(100), 100, 100},
      {OneTo(10), 50, 5},
      {OneTo(10), 95, 10},
      {OneTo(10), 99, 10},
      {OneTo(1000), 99, 990},
      {{7}, 50, 7},
      {{7}, 99, 7},
      {{}, 50, 0},
      {{3, 1, 2}, 0, 1},
      // Order does not matter; one slow frame in a hundred shows at the 99th.
      {{9, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 50, 1},
  };
  for (Case c : cases)
    EXPECT_FLOAT_EQ(Percentile(c.values, c.percent), c.expected) << c.percent << " % of " << c.values.size();
  std::vector<float> hitch(100, 10.0f);
  hitch[42] = 80;
  // Rank 99 of 100 is the second largest value: one 80 sits at rank 100 and is passed over, while
  // two fill ranks 99 and 100.
  EXPECT_FLOAT_EQ(Percentile(hitch, 99), 10);
  hitch[43] = 80;
  EXPECT_FLOAT_EQ(Percentile(hitch, 99), 80);
}

TEST(FrameStatisticsTest, ASummarySplitsThePartsAndCountsFramesOverBudget) {
  std::vector<FrameTimes> frames;
  // Update rises with i while present falls, so each part has to be ranked by itself: the 99th
  // percentile of update comes from frame 99, that of present from frame 2.
  for (int i = 1; i <= 100; ++i)
    frames.push_back({0.001f * static_cast<float>(i), 0.002f, 0.0001f * static_cast<float>(101 - i)});
  const FrameSummary summary = Summarize(frames, 0.1);
  EXPECT_EQ(summary.frames, 100u);
  EXPECT_FLOAT_EQ(summary.update.median, 0.050f);
  EXPECT_FLOAT_EQ(summary.update.p95, 0.095f);
  EXPECT_FLOAT_EQ(summary.update.p99, 0.099f);
  EXPECT_FLOAT_EQ(summary.draw.median, 0.002f);
  EXPECT_FLOAT_EQ(summary.present.p99, 0.0099f);
  // Frame i takes 0.002 + 0.0101 + 0.0009 i: over 0.1 s from i = 98 on.
  EXPECT_EQ(summary.overBudget, 3u);
  EXPECT_NEAR(summary.total.p99, 0.0121 + 0.0009 * 99, 1e-6);
  EXPECT_EQ(Summarize(frames, 0).overBudget, 0u) << "no budget without a target frame rate";
  EXPECT_EQ(Summarize({}, 0.1).frames, 0u);
}

TEST(FrameStatisticsTest, TheRendererMarksCloseEachFrame) {
  FrameStatistics kept(true);
  FrameStatistics last(false);
  for (FrameStatistics* statistics : {&kept, &last}) {
    for (int frame = 0; frame < 3; ++frame) {
      // The four marks are called in the order in which the parts of a frame follow each other.
      // The durations are not fixed here, so the checks below set only lower bounds.
      statistics->BeginFrame();
      statistics->EndUpdate();
      statistics->EndDraw();
      statistics->EndPresent();
    }
  }
  EXPECT_EQ(kept.Frames().size(), 3u);
  EXPECT_TRUE(last.Frames().empty());
  EXPECT_GE(last.Last().update, 0);
  EXPECT_GE(last.Last().Total(), last.Last().present);
}

}  // namespace
}  // namespace hb
