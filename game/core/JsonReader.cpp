/*
 * Reads a parsed JSON document with checks, turning each mismatch into a JsonError that names the
 * file and the place in it. ParseFile or ParseText yields the document, a JsonReader is set on its
 * root, and operator[] steps to a member or element with a reader whose path is one part longer.
 * The As methods then check and convert the value found there. Readers only point into the
 * document, so it must outlive them.
 */
#include "game/core/JsonReader.h"

#include "engine/core/JsonText.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace hb {

namespace {

const char* KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

}  // namespace

// The base class is initialised first, so the message is formatted from the arguments before they
// are moved into the members.
JsonError::JsonError(std::string file, std::string path, std::string problem)
    : std::runtime_error(FormatJsonProblem(file, path, problem)),
      file_(std::move(file)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

std::string DescribeJsonValue(const nlohmann::json& value) {
  // Keeps messages short when the wrong value is a whole object or array: the dump is cut after 40
  // bytes and "..." is added.
  constexpr size_t kExcerpt = 40;
  std::string text = value.dump();
  if (text.size() > kExcerpt) text = text.substr(0, kExcerpt) + "...";
  // Null returns early, as its kind and its text are the same word.
  if (value.is_null()) return "null";
  return fmt::format("{} {}", KindName(value), text);
}

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string path)
    : JsonReader(value, std::make_shared<const std::string>(std::move(file)), std::move(path)) {}

// Used for child readers: they share one file name instead of copying it at each step down.
JsonReader::JsonReader(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

nlohmann::json JsonReader::ParseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonError(file.string(), "", "cannot be opened for reading");
  // An empty file isn't a read error: the text stays empty and ParseText judges it.
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw JsonError(file.string(), "", "cannot be read");
  return ParseText(text.str(), file.string());
}

nlohmann::json JsonReader::ParseText(std::string_view text, const std::string& fileName) {
  JsonTextError error;
  std::optional<nlohmann::json> document = ParseJsonText(text, error);
  if (!document) throw JsonError(fileName, error.path, error.problem);
  return std::move(*document);
}

// The root has an empty path and adds no dot: "yaw" at the root, "marker.yaw" inside "marker".
std::string JsonReader::MemberPath(std::string_view key) const {
  if (path_.empty()) return std::string(key);
  return fmt::format("{}.{}", path_, key);
}

std::string JsonReader::ElementPath(size_t index) const { return fmt::format("{}[{}]", path_, index); }

// Both overloads always throw, which is why callers go on after a failed check without a return.
void JsonReader::Fail(std::string_view expectation) const { throw JsonError(*file_, path_, std::string(expectation)); }

// Blames a member of this object, which needn't exist, so a missing key can be named in the path.
void JsonReader::Fail(std::string_view key, std::string_view expectation) const {
  throw JsonError(*file_, MemberPath(key), std::string(expectation));
}

void JsonReader::Expected(std::string_view kind) const {
  Fail(fmt::format("expected {}, found {}", kind, DescribeJsonValue(*value_)));
}

// A null member counts as absent, and a value that isn't an object simply has no members.
bool JsonReader::Has(std::string_view key) const {
  if (!value_->is_object()) return false;
  auto it = value_->find(key);
  return it != value_->end() && !it->is_null();
}

// Unlike Has, this accepts a null member and returns a reader on it; the As call that follows then
// fails with "found null".
JsonReader JsonReader::operator[](std::string_view key) const {
  if (!value_->is_object()) Expected(fmt::format("an object with a member \"{}\"", key));
  auto it = value_->find(key);
  if (it == value_->end()) Fail(key, "expected this member, found nothing");
  return JsonReader(*it, file_, MemberPath(key));
}

// Stricter than Has about the value itself: anything but an object fails here instead of passing
// for a missing member.
std::optional<JsonReader> JsonReader::Optional(std::string_view key) const {
  if (!value_->is_object()) Expected("an object");
  if (!Has(key)) return std::nullopt;
  return (*this)[key];
}

void JsonReader::ExpectOnly(std::initializer_list<std::string_view> known) const {
  ExpectOnly(std::span(known.begin(), known.size()));
}

void JsonReader::ExpectOnly(std::span<const std::string_view> known) const {
  if (!value_->is_object()) Expected("an object");
  // Stops at the first unlisted member and puts its key in the path. With "position" and "yaw"
  // known, a member "yw" fails as "unknown member; expected one of: position, yaw".
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool listed = false;
    for (std::string_view name : known) listed = listed || name == it.key();
    if (listed) continue;
    std::string names;
    for (std::string_view name : known) names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    Fail(it.key(), fmt::format("unknown member; expected one of: {}", names));
  }
}

size_t JsonReader::Size() const {
  if (!value_->is_array()) Expected("an array");
  return value_->size();
}

// Lets a caller bound the count before it reserves memory or reads an element.
size_t JsonReader::SizeAtMost(size_t max) const {
  const size_t size = Size();
  if (size > max) Fail(fmt::format("expected at most {} elements, found {}", max, size));
  return size;
}

JsonReader JsonReader::operator[](size_t index) const {
  // Size fails first when this isn't an array, so the index is only compared with a real element
  // count.
  if (index >= Size()) Fail(fmt::format("expected an element at index {}, found {} elements", index, Size()));
  return JsonReader((*value_)[index], file_, ElementPath(index));
}

float JsonReader::AsFloat() const {
  if (!value_->is_number()) Expected("a number");
  const double value = value_->get<double>();
  // The range is tested as a double, before the cast, because converting a double beyond float's
  // range is undefined. 1e39 is refused, as float ends near 3.4e38. Integers are accepted as
  // numbers too.
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) Expected("a finite number");
  return static_cast<float>(value);
}

int JsonReader::AsInt() const {
  // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
  // as well, so they must be handled first: 18446744073709551615 read as int64_t would turn into
  // -1. Here it fails as not being a 32-bit integer.
  if (value_->is_number_unsigned()) {
    if (value_->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) Expected("a 32-bit integer");
    return static_cast<int>(value_->get<uint64_t>());
  }
  // A number written with a fraction or exponent, even 5.0, is stored as floating point and
  // refused.
  if (!value_->is_number_integer()) Expected("an integer");
  const int64_t value = value_->get<int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) Expected("a 32-bit integer");
  return static_cast<int>(value);
}

bool JsonReader::AsBool() const {
  if (!value_->is_boolean()) Expected("true or false");
  return value_->get<bool>();
}

std::string JsonReader::AsString() const {
  if (!value_->is_string()) Expected("a string");
  return value_->get<std::string>();
}

Vector3 JsonReader::AsVector3() const {
  if (!value_->is_array() || value_->size() != 3) Expected("an array of three numbers [x, y, z]");
  // Each component goes through an element reader, so a bad y in "position" is reported at
  // "position[1]".
  return {(*this)[size_t{0}].AsFloat(), (*this)[size_t{1}].AsFloat(), (*this)[size_t{2}].AsFloat()};
}

// As in the other fallback getters below, the fallback stands in only for a missing or null
// member; one of the wrong kind still fails.
float JsonReader::Float(std::string_view key, float fallback) const { return Has(key) ? Float(key) : fallback; }

int JsonReader::Int(std::string_view key, int fallback) const { return Has(key) ? Int(key) : fallback; }

bool JsonReader::Bool(std::string_view key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }

std::string JsonReader::String(std::string_view key, const std::string& fallback) const {
  return Has(key) ? String(key) : fallback;
}

Vector3 JsonReader::Vector(std::string_view key, const Vector3& fallback) const {
  return Has(key) ? Vector(key) : fallback;
}

float JsonReader::AsFloatAtLeast(float min) const {
  const float value = AsFloat();
  if (value < min) Fail(fmt::format("expected a number of at least {}, found {}", min, value));
  return value;
}

// The bound itself is refused: above 0, a value of 0 fails, where AsFloatAtLeast would take it.
float JsonReader::AsFloatAbove(float min) const {
  const float value = AsFloat();
  if (!(value > min)) Fail(fmt::format("expected a number greater than {}, found {}", min, value));
  return value;
}

float JsonReader::AsFloatInRange(float min, float max) const {
  const float value = AsFloat();
  if (value < min || value > max) Fail(fmt::format("expected a number from {} to {}, found {}", min, max, value));
  return value;
}

// Open below and closed above: with 0 and 1, 0 fails and 1 passes.
float JsonReader::AsFloatAboveUpTo(float min, float max) const {
  const float value = AsFloat();
  if (!(value > min) || value > max)
    Fail(fmt::format("expected a number greater than {} and at most {}, found {}", min, max, value));
  return value;
}

// Limits are magnitudes and must not be negative, or no value passes. A limit of 0 pins that
// component to 0: with (10, 0, 10), [10, 0, -10] passes and [0, 1, 0] fails.
Vector3 JsonReader::AsVector3Within(const Vector3& limit) const {
  const Vector3 v = AsVector3();
  if (std::abs(v.x) > limit.x || std::abs(v.y) > limit.y || std::abs(v.z) > limit.z)
    Fail(
        fmt::format("expected [x, y, z] with x from -{0} to {0}, y from -{1} to {1} and z from -{2} to {2}, found "
                    "[{3}, {4}, {5}]",
                    limit.x, limit.y, limit.z, v.x, v.y, v.z));
  return v;
}

// AsInt runs first, so a wrong kind or a value beyond 32 bits is reported as such before the range
// is looked at.
int JsonReader::AsIntInRange(int min, int max) const {
  const int value = AsInt();
  if (value < min || value > max) Fail(fmt::format("expected an integer from {} to {}, found {}", min, max, value));
  return value;
}

}  // namespace hb
