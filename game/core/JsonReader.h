#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hb {

// A data file that cannot be used: which file, where in it (a JSON path such as
// guardSets[2].patrolPoints[0].interval; empty for the whole document) and what
// was expected there. what() holds all three in one line.
class JsonError : public std::runtime_error {
 public:
  JsonError(std::string file, std::string path, std::string problem);

  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string file_;
  std::string path_;
  std::string problem_;
};

// Read access to one value of a parsed JSON document that knows the file it came
// from and its own path inside it, so every complaint can say exactly where.
// Readers are cheap views: they point into a document that must outlive them.
//
//   JsonReader root(doc, "meadow_01.json");
//   float interval = root["guardSets"][2]["patrolPoints"][0].Float("interval");
//
// Typed getters throw JsonError naming the member and the expected kind.
class JsonReader {
 public:
  JsonReader(const nlohmann::json& value, std::string file, std::string path = {});

  // Parses a file or a text (through ParseJsonText: a syntax error names the
  // line and the column; a number beyond a double's range and nesting deeper
  // than kMaxJsonDepth are refused too).
  static nlohmann::json ParseFile(const std::filesystem::path& file);
  static nlohmann::json ParseText(std::string_view text, const std::string& fileName);

  const std::string& File() const { return *file_; }
  const std::string& Path() const { return path_; }
  const nlohmann::json& Value() const { return *value_; }

  bool IsObject() const { return value_->is_object(); }
  bool IsArray() const { return value_->is_array(); }
  bool IsNull() const { return value_->is_null(); }

  // Object members. A required member that is missing (or this value not being an
  // object) is an error; Has and Optional treat null like a missing member.
  bool Has(std::string_view key) const;
  JsonReader operator[](std::string_view key) const;
  std::optional<JsonReader> Optional(std::string_view key) const;
  // Refuses members not listed, so a misspelt field is an error instead of a
  // silently used default.
  void ExpectOnly(std::initializer_list<std::string_view> known) const;
  void ExpectOnly(std::span<const std::string_view> known) const;

  // Array elements. Size() requires an array; SizeAtMost also refuses more
  // than `max` elements, so a file cannot ask for unbounded work.
  size_t Size() const;
  size_t SizeAtMost(size_t max) const;
  JsonReader operator[](size_t index) const;

  // This value, typed. Numbers must be finite; integers must fit in 32 bits.
  float AsFloat() const;
  int AsInt() const;
  bool AsBool() const;
  std::string AsString() const;
  // An array of three numbers [x, y, z].
  Vector3 AsVector3() const;
  // Range-checked numbers: the error states the range.
  float AsFloatAtLeast(float min) const;
  float AsFloatAbove(float min) const;
  float AsFloatInRange(float min, float max) const;    // min <= value <= max
  float AsFloatAboveUpTo(float min, float max) const;  // min < value <= max
  // [x, y, z] with |x| <= limit.x, |y| <= limit.y and |z| <= limit.z.
  Vector3 AsVector3Within(const Vector3& limit) const;
  int AsIntInRange(int min, int max) const;

  // Required members, typed.
  float Float(std::string_view key) const { return (*this)[key].AsFloat(); }
  int Int(std::string_view key) const { return (*this)[key].AsInt(); }
  bool Bool(std::string_view key) const { return (*this)[key].AsBool(); }
  std::string String(std::string_view key) const { return (*this)[key].AsString(); }
  Vector3 Vector(std::string_view key) const { return (*this)[key].AsVector3(); }

  // Optional members with the value used when they are absent.
  float Float(std::string_view key, float fallback) const;
  int Int(std::string_view key, int fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key, const std::string& fallback) const;
  Vector3 Vector(std::string_view key, const Vector3& fallback) const;

  // Range-checked members.
  float FloatAtLeast(std::string_view key, float min) const { return (*this)[key].AsFloatAtLeast(min); }
  float FloatAbove(std::string_view key, float min) const { return (*this)[key].AsFloatAbove(min); }
  float FloatInRange(std::string_view key, float min, float max) const { return (*this)[key].AsFloatInRange(min, max); }
  float FloatAboveUpTo(std::string_view key, float min, float max) const {
    return (*this)[key].AsFloatAboveUpTo(min, max);
  }
  Vector3 VectorWithin(std::string_view key, const Vector3& limit) const { return (*this)[key].AsVector3Within(limit); }
  int IntInRange(std::string_view key, int min, int max) const { return (*this)[key].AsIntInRange(min, max); }

  // Fails at this value or at one of its members.
  [[noreturn]] void Fail(std::string_view expectation) const;
  [[noreturn]] void Fail(std::string_view key, std::string_view expectation) const;

  // The path of a member or an element of this value.
  std::string MemberPath(std::string_view key) const;
  std::string ElementPath(size_t index) const;

 private:
  JsonReader(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path);
  [[noreturn]] void Expected(std::string_view kind) const;

  const nlohmann::json* value_;
  std::shared_ptr<const std::string> file_;
  std::string path_;
};

// "a number, found \"abc\"": the kind of a JSON value and a short excerpt of it.
std::string DescribeJsonValue(const nlohmann::json& value);

}  // namespace hb
