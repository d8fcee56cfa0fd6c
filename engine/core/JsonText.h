#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The one way the program turns the text of a JSON file into a document. Every
// file a player or an author can edit goes through here, so the limits below
// hold for all of them.

namespace hb {

// How deeply arrays and objects may nest. The deepest file the game reads (a
// stage template) nests 7 levels; past this limit a document is refused
// instead of being walked by code that recurses once per level.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Why a JSON text was refused.
struct JsonTextError {
  // The JSON path of the value being read when it failed (guardSets[2].interval;
  // empty for the whole text).
  std::string path;
  // What was expected and what was found, with the line and column where it applies.
  std::string problem;

  // "path: problem", or the problem alone when the path is empty.
  std::string Text() const;
};

// "file: path: problem", or "file: problem" when the path is empty.
std::string FormatJsonProblem(std::string_view file, std::string_view path, std::string_view problem);

// Parses `text`. Refuses a syntax error, a number beyond a double's range
// (1e999) and nesting deeper than kMaxJsonDepth; fills `error` and gives
// nothing then. Duplicate keys keep the last value.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error);

}  // namespace hb
