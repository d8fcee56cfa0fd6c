/*
 * Checks both sides of what ParseJsonText accepts: texts it must refuse, with the path and wording
 * of the error, and texts at the edge that it must still read. Nested builds the deep inputs for
 * both tests, and kMaxJsonDepth sets where the edge lies.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace hb {
namespace {

// With two levels of '{' this gives {"a":{"a":1}}. The innermost object needs a value after its
// key to be valid JSON, hence the default "1", while an innermost array may stay empty.
std::string Nested(size_t depth, char open, char close, const std::string& inner = "") {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += open == '{' ? "{\"a\":" : std::string(1, open);
  text += inner.empty() ? (open == '{' ? "1" : "") : inner;
  return text + std::string(depth, close);
}

TEST(JsonText, RefusedTextsNameTheValueAndWhatWasExpected) {
  struct Case {
    std::string text;
    std::string path;     // where the error must point
    std::string problem;  // a fragment of what it must say
  };
  // Where the parser stands when one level too many opens: the first element
  // (or member "a") of each of the kMaxJsonDepth open levels.
  std::string deepArrays, deepObjects;
  for (size_t i = 0; i < kMaxJsonDepth; ++i) {
    deepArrays += "[0]";
    deepObjects += i == 0 ? "a" : ".a";
  }
  // Columns count from 1, and a refused number is reported at its last character: in the second
  // case -1e999 fills columns 17 to 22. An error of syntax or at the top level has an empty path.
  const Case cases[] = {
      {"1e999", "", "expected a number a double can hold (at most about 1.8e308 in size), found 1e999"},
      {R"({"a": [1, {"b": -1e999}]})", "a[1].b", "found -1e999 at line 1 column 22"},
      {"[0, 1, 2,\n 1" + std::string(400, '0') + "]", "[3]", "at line 2 column"},
      {"{\"a\": 1,\n \"b\": }", "", "expected valid JSON, found a syntax error at line 2 column 7"},
      {"[1] [2]", "", "syntax error at line 1 column 5"},
      {Nested(kMaxJsonDepth + 1, '[', ']'), deepArrays, "expected arrays and objects nested at most 64 deep"},
      {Nested(200000, '[', ']'), deepArrays, "nested at most 64 deep, found deeper"},
      {Nested(200000, '{', '}'), deepObjects, "nested at most 64 deep, found deeper"},
  };
  for (const Case& c : cases) {
    JsonTextError error;
    // Some texts run to hundreds of thousands of characters, so a failure prints just the first
    // 40.
    EXPECT_FALSE(ParseJsonText(c.text, error)) << c.text.substr(0, 40);
    EXPECT_EQ(error.path, c.path) << c.text.substr(0, 40);
    EXPECT_NE(error.problem.find(c.problem), std::string::npos) << error.Text();
  }
}

TEST(JsonText, NestingUpToTheLimitAndLargeButFiniteNumbersAreRead) {
  JsonTextError error;
  const auto arrays = ParseJsonText(Nested(kMaxJsonDepth, '[', ']'), error);
  ASSERT_TRUE(arrays) << error.Text();
  const auto objects = ParseJsonText(Nested(kMaxJsonDepth, '{', '}'), error);
  ASSERT_TRUE(objects) << error.Text();
  const auto document = ParseJsonText(R"({"big": 1.7e308, "small": -4.9e-324, "count": 18446744073709551615,
                                          "list": [true, null, "x"], "twice": 1, "twice": 2})",
                                      error);
  ASSERT_TRUE(document) << error.Text();
  EXPECT_DOUBLE_EQ((*document)["big"].get<double>(), 1.7e308);
  // This is 2^64 - 1, which a double can't hold exactly, so the check fails if whole numbers are
  // read by way of a double.
  EXPECT_EQ((*document)["count"].get<uint64_t>(), 18446744073709551615u);
  EXPECT_EQ((*document)["list"], nlohmann::json::parse(R"([true, null, "x"])"));
  EXPECT_EQ((*document)["twice"], 2) << "the last of two equal keys wins";
}

}  // namespace
}  // namespace hb
