/*
 * Checks how a processor's score is measured, kept in a JSON cache and read back, and how
 * renderers are rated by name. The fixture replaces the timed workload with a function that
 * returns a chosen time and counts its calls, so a test can tell a cached score from a measured
 * one. Each cache test sets up the file or the flags, calls LoadOrMeasureHardwareScore and then
 * looks at the points, the count, the log and the file. The last test calls the rating functions
 * directly and runs the real workload once.
 */
#include "engine/core/Log.h"
#include "engine/platform/HardwareScore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace hb {
namespace {

// A cache in a fresh folder with a workload timer that counts its runs.
class HardwareScoreTest : public ::testing::Test {
 protected:
  HardwareScoreTest() {
    Log::SetConsoleEnabled(false);
    // The test's own name is part of the folder, so tests of this fixture do not share a cache
    // file. Removing the folder first clears what an interrupted run may have left.
    folder = std::filesystem::path(::testing::TempDir()) /
             ("hb_score_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    cache.file = folder / "hardware_score.json";
    cache.processor = "Test CPU 3000";
    // Reads `workloadSeconds` through `this` at each call, so a test may change the time after the
    // cache is set up.
    cache.timeWorkload = [this] {
      ++measures;
      return workloadSeconds;
    };
  }
  ~HardwareScoreTest() override {
    std::filesystem::remove_all(folder);
    Log::SetConsoleEnabled(true);
  }

  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before the next call reads it. Earlier content is replaced.
  void WriteCache(const std::string& text) { std::ofstream(cache.file) << text; }
  nlohmann::json ReadCache() const { return nlohmann::json::parse(std::ifstream(cache.file)); }

  std::filesystem::path folder;
  HardwareScoreCache cache;
  int measures = 0;
  double workloadSeconds = kReferenceWorkloadSeconds;
};

TEST_F(HardwareScoreTest, TheFirstRunMeasuresAndWritesTheCacheTheNextReuseIt) {
  const HardwareScore first = LoadOrMeasureHardwareScore(cache, "llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_EQ(measures, 1);
  // The reference time is worth 35 points and a software renderer 5, which makes the total of 40.
  EXPECT_FLOAT_EQ(first.processorPoints, 35);
  EXPECT_FLOAT_EQ(first.rendererPoints, 5);
  EXPECT_FLOAT_EQ(first.Total(), 40);
  ASSERT_TRUE(std::filesystem::exists(cache.file));
  EXPECT_EQ(ReadCache()["processor"], "Test CPU 3000");
  EXPECT_DOUBLE_EQ(ReadCache()["workloadSeconds"].get<double>(), kReferenceWorkloadSeconds);

  // The machine did not change: no new measure, even if it would now time differently.
  workloadSeconds = kReferenceWorkloadSeconds * 4;
  const HardwareScore again = LoadOrMeasureHardwareScore(cache, "AMD Radeon RX 6600 (radeonsi, navi23)");
  EXPECT_EQ(measures, 1);
  EXPECT_FLOAT_EQ(again.processorPoints, 35);
  EXPECT_FLOAT_EQ(again.rendererPoints, 30) << "the renderer is rated at every start";
  // A leftover temporary file next to the cache would mean that the write was not completed.
  EXPECT_FALSE(std::filesystem::exists(folder / "hardware_score.json.tmp"));
}

TEST_F(HardwareScoreTest, ADamagedCacheIsNamedAndMeasuredAgain) {
  struct Damage {
    const char* text;
    const char* said;  // in the log line
  };
  // The cases go from text that is not a JSON object, through missing, mistyped and out-of-range
  // fields, to a well-formed cache of another processor, which is refused as well.
  const Damage cases[] = {
      {"{\"processor\": \"Test CPU 3000\", \"workloadSeconds\": 0.0", "expected a JSON object"},
      {"", "expected a JSON object"},
      {"[1, 2]", "expected a JSON object"},
      {"{\"workloadSeconds\": 0.02}", "field 'processor': expected the processor's name as a text"},
      {"{\"processor\": 7, \"workloadSeconds\": 0.02}", "field 'processor'"},
      {"{\"processor\": \"Test CPU 3000\"}", "field 'workloadSeconds': expected a number of seconds above 0"},
      {"{\"processor\": \"Test CPU 3000\", \"workloadSeconds\": \"fast\"}", "field 'workloadSeconds'"},
      {"{\"processor\": \"Test CPU 3000\", \"workloadSeconds\": -1}", "field 'workloadSeconds'"},
      {"{\"processor\": \"Test CPU 3000\", \"workloadSeconds\": 1e9}", "at most 60"},
      {"{\"processor\": \"Other CPU\", \"workloadSeconds\": 0.001}", "measured on another processor ('Other CPU')"},
  };
  // Twice the reference time gives half of 35, 17.5 points, which shows that the score comes from
  // the new measure.
  workloadSeconds = kReferenceWorkloadSeconds * 2;
  for (const Damage& damage : cases) {
    // Each round ends with a repaired cache, so the damage has to be written anew and the count
    // set back to 0.
    WriteCache(damage.text);
    measures = 0;
    LogCapture log;
    const HardwareScore score = LoadOrMeasureHardwareScore(cache, "");
    EXPECT_EQ(measures, 1) << damage.text;
    EXPECT_FLOAT_EQ(score.processorPoints, 17.5f) << damage.text;
    EXPECT_TRUE(log.Contains(cache.file.string())) << damage.text;
    EXPECT_TRUE(log.Contains(damage.said)) << damage.text;
    EXPECT_TRUE(log.Contains("measuring again")) << damage.text;
    // The cache is sound again.
    EXPECT_EQ(ReadCache()["processor"], "Test CPU 3000") << damage.text;
    EXPECT_DOUBLE_EQ(ReadCache()["workloadSeconds"].get<double>(), workloadSeconds) << damage.text;
  }
}

TEST_F(HardwareScoreTest, ARunThatMayNotMeasureUsesTheCacheOrLeavesTheProcessorUnrated) {
  cache.measure = false;
  const HardwareScore none = LoadOrMeasureHardwareScore(cache, "");
  EXPECT_EQ(measures, 0);
  EXPECT_FALSE(none.processorRated);
  EXPECT_FLOAT_EQ(none.Total(), 0);
  EXPECT_FALSE(std::filesystem::exists(cache.file)) << "the next windowed start measures";

  // Valid JSON without its time: the problem is logged, but a run that may not measure must leave
  // the file as it found it.
  const std::string damaged = "{\"processor\": \"Test CPU 3000\"}";
  WriteCache(damaged);
  {
    LogCapture log;
    EXPECT_FALSE(LoadOrMeasureHardwareScore(cache, "").processorRated);
    EXPECT_TRUE(log.Contains("field 'workloadSeconds'"));
    EXPECT_TRUE(log.Contains("left as it is"));
  }
  EXPECT_EQ(measures, 0);
  std::ifstream kept(cache.file);
  // Stream buffer iterators read the file unformatted, spaces included, so the comparison covers
  // its whole text.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);

  WriteCache("{\"processor\": \"Test CPU 3000\", \"workloadSeconds\": 0.013}");
  const HardwareScore cached = LoadOrMeasureHardwareScore(cache, "");
  EXPECT_EQ(measures, 0);
  EXPECT_TRUE(cached.processorRated);
  // 70 is the most a processor can get, so the cached 0.013 s counts as at least twice as fast as
  // the reference. The count of 0 shows that no workload ran.
  EXPECT_FLOAT_EQ(cached.processorPoints, 70);
}

TEST_F(HardwareScoreTest, ACacheThatCannotBeWrittenStillGivesTheMeasuredScore) {
  // The parent folder does not exist, so the file can be neither read nor created. The score must
  // still be the measured one, with the failed write only logged.
  cache.file = folder / "no-such-folder" / "hardware_score.json";
  LogCapture log;
  const HardwareScore score = LoadOrMeasureHardwareScore(cache, "");
  EXPECT_EQ(measures, 1);
  EXPECT_FLOAT_EQ(score.processorPoints, 35);
  EXPECT_TRUE(log.Contains("Hardware score not kept in " + cache.file.string()));
}

TEST(HardwareScoreRating, RenderersAndProcessorsAreRatedHigherWhenFaster) {
  EXPECT_EQ(ClassifyRenderer(""), RendererKind::None);
  EXPECT_EQ(ClassifyRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"), RendererKind::Software);
  EXPECT_EQ(ClassifyRenderer("softpipe"), RendererKind::Software);
  EXPECT_EQ(ClassifyRenderer("SwiftShader Device (Subzero)"), RendererKind::Software);
  EXPECT_EQ(ClassifyRenderer("Microsoft Basic Render Driver"), RendererKind::Software);
  EXPECT_EQ(ClassifyRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), RendererKind::Hardware);
  EXPECT_EQ(ClassifyRenderer("Adreno (TM) 640"), RendererKind::Hardware);
  EXPECT_LT(RendererPoints(RendererKind::None), RendererPoints(RendererKind::Software));
  EXPECT_LT(RendererPoints(RendererKind::Software), RendererPoints(RendererKind::Hardware));

  // Points go inversely with time: 35 times the reference divided by the seconds, held to 70. A
  // tenth of the reference would give 350 and is cut to 70. A time of 0 gives 0 points, not the
  // most.
  EXPECT_FLOAT_EQ(ProcessorPoints(kReferenceWorkloadSeconds), 35);
  EXPECT_FLOAT_EQ(ProcessorPoints(kReferenceWorkloadSeconds * 2), 17.5f);
  EXPECT_FLOAT_EQ(ProcessorPoints(kReferenceWorkloadSeconds / 2), 70);
  EXPECT_FLOAT_EQ(ProcessorPoints(kReferenceWorkloadSeconds / 10), 70) << "held to the most";
  EXPECT_FLOAT_EQ(ProcessorPoints(0), 0);

  // The real workload runs and takes a sound time.
  const double seconds = TimeProcessorWorkload();
  // The bounds are wide because this is a real timing on an unknown machine. 60 s is also the
  // longest time the cache accepts.
  EXPECT_GT(seconds, 0);
  EXPECT_LT(seconds, 60);
}

}  // namespace
}  // namespace hb
