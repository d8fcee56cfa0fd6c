/*
 * Turns a JSON value into text by asking one question of each container: does it fit on the rest
 * of the line? Inline renders the value on a single line, and Write either appends that text or
 * splits the container over indented lines and recurses into its children. Floats take the same
 * formatting path in both, so the width measured is the width printed.
 */
#include "game/core/JsonWriter.h"

#include <fmt/format.h>

#include <cmath>

namespace hb {

namespace {

constexpr size_t kLineWidth = 100;

std::string Inline(const nlohmann::ordered_json& value);

std::string Scalar(const nlohmann::ordered_json& value) {
  if (value.is_number_float()) return FormatJsonNumber(value.get<double>());
  return value.dump();
}

std::string Inline(const nlohmann::ordered_json& value) {
  if (value.is_object()) {
    if (value.empty()) return "{}";
    std::string text = "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      // Wrapping the key in a JSON value makes dump add the quotes and escapes.
      text += fmt::format("{}{}: {}", first ? "" : ", ", nlohmann::ordered_json(it.key()).dump(), Inline(it.value()));
      first = false;
    }
    return text + "}";
  }
  if (value.is_array()) {
    if (value.empty()) return "[]";
    std::string text = "[";
    for (size_t i = 0; i < value.size(); ++i) text += fmt::format("{}{}", i == 0 ? "" : ", ", Inline(value[i]));
    return text + "]";
  }
  return Scalar(value);
}

// `used` counts the columns taken before the value, plus one for a comma after it. Under indent 0,
// the key "a" gives 2 + 5 + 1 = 8, which leaves 92 for the value. Scalars are never split, however
// long.
void Write(const nlohmann::ordered_json& value, size_t indent, size_t used, std::string& out) {
  const std::string oneLine = Inline(value);
  if ((!value.is_object() && !value.is_array()) || used + oneLine.size() <= kLineWidth) {
    out += oneLine;
    return;
  }
  const std::string pad(indent + 2, ' ');
  if (value.is_object()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
      const std::string key = nlohmann::ordered_json(it.key()).dump() + ": ";
      out += pad + key;
      Write(it.value(), indent + 2, pad.size() + key.size() + 1, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
    return;
  }
  out += "[\n";
  for (size_t i = 0; i < value.size(); ++i) {
    out += pad;
    Write(value[i], indent + 2, pad.size() + 1, out);
    out += i + 1 < value.size() ? ",\n" : "\n";
  }
  out += std::string(indent, ' ') + "]";
}

}  // namespace

double RoundForFile(double value) {
  const double rounded = std::round(value * 1000.0) / 1000.0;
  // For example, -0.0004 rounds to negative zero, which compares equal to 0 and is replaced.
  return rounded == 0 ? 0.0 : rounded;  // no "-0"
}

std::string FormatJsonNumber(double value) {
  const double rounded = RoundForFile(value);
  // The bound keeps the cast within the range of long long.
  if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15)
    return fmt::format("{}", static_cast<long long>(rounded));
  return fmt::format("{}", rounded);
}

std::string WriteJsonText(const nlohmann::ordered_json& value) {
  std::string out;
  Write(value, 0, 0, out);
  out += "\n";
  return out;
}

}  // namespace hb
