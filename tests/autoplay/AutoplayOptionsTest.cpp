#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hb {
namespace {

// Parses a command line written as one string, words split at spaces (CLI11
// prints its refusals to the test's output).
ParseResult ParseLine(const std::string& line) {
  std::vector<std::string> words{"hushblade"};
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(AutoplayOptionsTest, ReadsTheBotAndMissionOptions) {
  ParseResult r = ParseLine("--headless --autoplay --level 4 --missions 2 --stall-seconds 30");
  ASSERT_TRUE(r.options);
  EXPECT_TRUE(r.options->autoplay);
  EXPECT_EQ(r.options->level, 4);
  EXPECT_EQ(r.options->missions, 2);
  EXPECT_DOUBLE_EQ(r.options->stallSeconds, 30);

  ParseResult plain = ParseLine("--level 7");
  ASSERT_TRUE(plain.options);
  EXPECT_FALSE(plain.options->autoplay);
  EXPECT_EQ(plain.options->level, 7);
  EXPECT_FALSE(plain.options->missions);
}

TEST(AutoplayOptionsTest, BadValuesAndCombinationsStopWithAnError) {
  const std::vector<std::string> cases = {
      "--level 0",
      "--level -2",
      "--level two",
      "--level 1.5",
      "--autoplay --missions 0",
      "--missions 2",        // the count is the bot's
      "--stall-seconds 10",  // likewise
      "--autoplay --stall-seconds 0",
      std::string("--autoplay --script ") + __FILE__,  // both would drive the pointer
  };
  for (const std::string& line : cases) {
    ParseResult r = ParseLine(line);
    EXPECT_FALSE(r.options) << line;
    EXPECT_NE(r.exitCode, 0) << line;
  }
}

}  // namespace
}  // namespace hb
