/*
 * Checks which command lines ParseCommandLine accepts, which values it stores and how it refuses
 * the rest. Most tests go through Parse, which builds an argv and captures what is printed. A
 * refused line gives no options and a non-zero exit code, while a successful one is read through
 * its options. The accepted and refused lists together pin down the ranges and the options that
 * exclude each other.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hb {
namespace {

// A file that exists, for the options that want one.
const std::string& SomeFile() {
  // The static initialiser writes the file on the first call, and later calls return the same
  // path. The stream is a temporary, so the file is closed before anyone is given its path.
  static const std::string file = [] {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "hushblade-cli-stage.json";
    std::ofstream(path) << "{}";
    return path.string();
  }();
  return file;
}

// Parses args as if typed after the program name, and hands back the text of standard error when
// errors is given.
ParseResult Parse(std::vector<std::string> args, std::string* errors = nullptr) {
  args.insert(args.begin(), "hushblade");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not grow or change from here until
  // the parser has returned.
  for (std::string& a : args) argv.push_back(a.data());
  // Both streams are captured to keep usage and error text out of the test log; each capture has
  // to be ended by its matching Get call before the next Parse.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ParseResult result = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  testing::internal::GetCapturedStdout();
  const std::string printed = testing::internal::GetCapturedStderr();
  if (errors != nullptr) *errors = printed;
  return result;
}

TEST(CommandLineTest, ReadsTheOptions) {
  ParseResult r = Parse({"--headless", "--seconds", "2.5", "--seed", "7", "--window", "720x1280", "--ads", "flaky",
                         "--offline", "--dev", "--scene", "Gallery"});
  // Stops the test here if parsing failed, since the lines below dereference the options.
  ASSERT_TRUE(r.options);
  EXPECT_TRUE(r.options->headless);
  EXPECT_DOUBLE_EQ(*r.options->seconds, 2.5);
  EXPECT_EQ(r.options->seed, 7u);
  EXPECT_EQ(r.options->windowWidth, 720);
  EXPECT_EQ(r.options->windowHeight, 1280);
  EXPECT_EQ(r.options->ads, "flaky");
  EXPECT_TRUE(r.options->offline);
  EXPECT_TRUE(r.options->dev);
  EXPECT_EQ(r.options->scene, "Gallery");
  EXPECT_FALSE(r.options->recording);

  // A second line is needed because a stage file cannot be combined with the scene option used
  // above.
  r = Parse({"--stage-file", SomeFile(), "--watch", "--recording"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->stageFile, SomeFile());
  EXPECT_TRUE(r.options->watch);
  EXPECT_TRUE(r.options->recording);
}

TEST(CommandLineTest, BadValuesStopWithAnError) {
  // Each entry breaks one rule: a value out of range, of the wrong form or not in the list, a path
  // that does not exist, an unknown option, or a combination that is not allowed.
  const std::vector<std::vector<std::string>> cases = {
      {"--seconds", "-1"},
      {"--frames", "abc"},
      {"--frames", "1.5"},
      {"--window", "big"},
      {"--window", "5x5"},
      {"--ads", "always"},
      {"--script", "/no/such"},
      {"--unknown"},
      // A stage played alone is a file that exists, watched only when given, and no mission or other scene.
      {"--stage-file", "/no/such"},
      {"--watch"},
      {"--stage-file", SomeFile(), "--autoplay"},
      {"--stage-file", SomeFile(), "--scene", "Gallery"},
  };
  for (const auto& args : cases) {
    ParseResult r = Parse(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_NE(r.exitCode, 0) << args[0];
  }
  // Help is not an error, so its exit code is 0 where the refused lines give another.
  EXPECT_EQ(Parse({"--help"}).exitCode, 0);
}

// A replay drives the pointer and the run's length itself, on the fixed steps
// of a headless run.
TEST(CommandLineTest, AReplayTakesNoBotScriptOrLengthAndRunsHeadless) {
  // The replay file has to exist: the last refused case below differs from the accepted line in
  // naming one that does not.
  const std::string file = (std::filesystem::path(::testing::TempDir()) / "hushblade-options.jsonl").string();
  std::ofstream(file) << "{}";
  ParseResult r = Parse({"--headless", "--replay", file, "--record-input", "again.jsonl"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->replay, file);
  EXPECT_EQ(r.options->recordInput, "again.jsonl");
  // The first case lacks the headless flag, the next four add an option that a replay rules out,
  // and the last names an absent file. Failures print the last argument because most cases start
  // alike.
  const std::vector<std::vector<std::string>> refused = {
      {"--replay", file},
      {"--headless", "--replay", file, "--autoplay"},
      {"--headless", "--replay", file, "--script", file},
      {"--headless", "--replay", file, "--frames", "10"},
      {"--headless", "--replay", file, "--seconds", "1"},
      {"--headless", "--replay", "/no/such.jsonl"},
  };
  for (const auto& args : refused) {
    r = Parse(args);
    EXPECT_FALSE(r.options) << args.back();
    EXPECT_NE(r.exitCode, 0) << args.back();
  }
  // Removed only after the loop, so that no case is refused merely because its file is gone.
  std::filesystem::remove(file);
}

TEST(CommandLineTest, TheGraphicsLevelIsAWholeNumberFromZeroToFour) {
  // Without the option the level stays empty, which is distinct from level 0.
  EXPECT_FALSE(Parse({}).options->graphicsLevel);
  for (const char* level : {"0", "2", "4"}) {
    ParseResult r = Parse({"--graphics-level", level});
    ASSERT_TRUE(r.options) << level;
    EXPECT_EQ(r.options->graphicsLevel, std::stoi(level));
  }
  // The whole numbers just outside either end, then a fraction and text that is no number.
  for (const char* level : {"-1", "5", "2.5", "high", ""}) {
    std::vector<std::string> args = {"hushblade", "--graphics-level", level};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const ParseResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.options) << level;
    EXPECT_NE(r.exitCode, 0) << level;
    // The message must name the option, give the range and quote the refused text as it was typed.
    EXPECT_NE(said.find("--graphics-level: expected a whole number from 0 to 4, got '" + std::string(level) + "'"),
              std::string::npos)
        << said;
  }
}

TEST(CommandLineTest, StatisticsAreAskedForByAFlag) {
  EXPECT_FALSE(Parse({}).options->stats);
  EXPECT_TRUE(Parse({"--stats"}).options->stats);
}

TEST(CommandLineTest, EveryNumberOutsideItsRangeIsRefusedWithTheRange) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // Covers values just past a limit as well as ones that are hard to convert: infinity,
  // not-a-number, 1e999, which exceeds a double, and a 20-digit count that exceeds 64 bits. The
  // seed 4294967296 is 2^32, one above the largest 32-bit value, and must not wrap round to 0.
  const Case cases[] = {
      {{"--seconds", "inf"}, "expected a number greater than 0 and at most 1000000, got 'inf'"},
      {{"--seconds", "1e300"}, "expected a number greater than 0 and at most 1000000, got '1e300'"},
      {{"--seconds", "nan"}, "got 'nan'"},
      {{"--frames", "0"}, "expected a whole number from 1 to 100000000, got '0'"},
      {{"--frames", "99999999999999999999"}, "from 1 to 100000000"},
      {{"--level", "2147483647"}, "expected a whole number from 1 to 1000000, got '2147483647'"},
      {{"--level", "0"}, "from 1 to 1000000"},
      {{"--autoplay", "--missions", "1000001"}, "from 1 to 1000000"},
      {{"--autoplay", "--stall-seconds", "1e999"}, "greater than 0 and at most 1000000"},
      {{"--seed", "4294967296"}, "expected a whole number from 0 to 4294967295, got '4294967296'"},
      {{"--seed", "-1"}, "from 0 to 4294967295"},
  };
  for (const Case& c : cases) {
    std::string errors;
    const ParseResult r = Parse(c.args, &errors);
    EXPECT_FALSE(r.options) << c.args[1];
    EXPECT_NE(r.exitCode, 0) << c.args[1];
    // A part of the message is enough, so some cases give only the range or only the quoted value.
    EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
  }
  // The upper limits themselves are accepted, as is the lowest mission count, so the ranges
  // include their ends. The value 0.5 shows that the stall time may be a fraction.
  const ParseResult edges = Parse({"--seconds", "1000000", "--frames", "100000000", "--level", "1000000", "--seed",
                                   "4294967295", "--autoplay", "--missions", "1", "--stall-seconds", "0.5"});
  ASSERT_TRUE(edges.options);
  EXPECT_DOUBLE_EQ(*edges.options->seconds, 1e6);
  EXPECT_EQ(*edges.options->frames, 100000000);
  EXPECT_EQ(*edges.options->level, 1000000);
  EXPECT_EQ(edges.options->seed, 4294967295u);
  EXPECT_DOUBLE_EQ(edges.options->stallSeconds, 0.5);
}

}  // namespace
}  // namespace hb
