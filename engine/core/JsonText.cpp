#include "engine/core/JsonText.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace hb {
namespace {

using nlohmann::json;

// Line and column (from 1) of the character before byte `position`, where
// nlohmann's parser stands when it stops.
std::string LineAndColumn(std::string_view text, std::size_t position) {
  std::size_t line = 1, column = 1;
  const std::size_t end = std::min(position > 0 ? position - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {} column {}", line, column);
}

// Builds the document from the parser's events while it keeps the path of the
// value being read, so a refused value can be named, and counts the nesting.
class DocumentBuilder {
 public:
  DocumentBuilder(std::string_view text, JsonTextError& error) : text_(text), error_(error) {}

  json Take() { return std::move(root_); }

  bool null() { return Add(nullptr) != nullptr; }
  bool boolean(bool value) { return Add(value) != nullptr; }
  bool number_integer(json::number_integer_t value) { return Add(value) != nullptr; }
  bool number_unsigned(json::number_unsigned_t value) { return Add(value) != nullptr; }
  bool number_float(json::number_float_t value, const json::string_t&) { return Add(value) != nullptr; }
  bool string(json::string_t& value) { return Add(std::move(value)) != nullptr; }
  bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& key) {
    open_.back().key = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string& token, const json::exception& error) {
    // nlohmann's id 406 is a number its double cannot hold; the others are syntax.
    if (error.id == 406) {
      error_ = {Path(), fmt::format("expected a number a double can hold (at most about 1.8e308 in size), found {} "
                                    "at {}",
                                    token, LineAndColumn(text_, position))};
    } else {
      error_ = {"", fmt::format("expected valid JSON, found a syntax error at {}", LineAndColumn(text_, position))};
    }
    return false;
  }

 private:
  // An array or object being filled, and the key of its member being read.
  struct Container {
    json* value;
    std::string key;
  };

  json* Add(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    json& member = parent[open_.back().key];
    member = std::move(value);
    return &member;
  }

  bool Open(json container) {
    if (open_.size() >= kMaxJsonDepth) {
      error_ = {Path(), fmt::format("expected arrays and objects nested at most {} deep, found deeper", kMaxJsonDepth)};
      return false;
    }
    open_.push_back({Add(std::move(container)), {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  // The path of the value about to be read: in each open array the element
  // being filled is its last one, except in the innermost, where it is the next.
  std::string Path() const {
    std::string path;
    for (size_t i = 0; i < open_.size(); ++i) {
      const Container& open = open_[i];
      if (open.value->is_array())
        path += fmt::format("[{}]", open.value->size() - (i + 1 < open_.size() ? 1 : 0));
      else
        path += path.empty() ? open.key : "." + open.key;
    }
    return path;
  }

  std::string_view text_;
  JsonTextError& error_;
  json root_;
  std::vector<Container> open_;
};

}  // namespace

std::string JsonTextError::Text() const { return path.empty() ? problem : fmt::format("{}: {}", path, problem); }

std::string FormatJsonProblem(std::string_view file, std::string_view path, std::string_view problem) {
  return fmt::format("{}: {}", file, JsonTextError{std::string(path), std::string(problem)}.Text());
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error) {
  DocumentBuilder builder(text, error);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  return builder.Take();
}

}  // namespace hb
