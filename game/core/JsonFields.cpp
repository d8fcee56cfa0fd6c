/*
 * Builds the codecs that check a value while reading it, each pairing a JsonReader check with the
 * writer of Plain. Limits therefore hold for what comes from a file; writing doesn't test them.
 */
#include "game/core/JsonFields.h"

#include <algorithm>

namespace hb {

JsonCodec<float> AtLeast(float min) {
  return {[min](const JsonReader& r) { return r.AsFloatAtLeast(min); }, Plain<float>().write};
}

JsonCodec<float> Above(float min) {
  return {[min](const JsonReader& r) { return r.AsFloatAbove(min); }, Plain<float>().write};
}

JsonCodec<float> Between(float min, float max) {
  return {[min, max](const JsonReader& r) { return r.AsFloatInRange(min, max); }, Plain<float>().write};
}

JsonCodec<Vector3> Within(Vector3 limit) {
  return {[limit](const JsonReader& r) { return r.AsVector3Within(limit); }, Plain<Vector3>().write};
}

JsonCodec<int> InRange(int min, int max) {
  return {[min, max](const JsonReader& r) { return r.AsIntInRange(min, max); }, Plain<int>().write};
}

JsonCodec<std::string> OneOf(std::vector<std::string> names) {
  // The names are captured by value, because the codec outlives this call's argument.
  return {[names](const JsonReader& r) {
            std::string found = r.AsString();
            // Fail throws, so a name outside the list never reaches the return.
            if (std::find(names.begin(), names.end(), found) == names.end())
              r.Fail(fmt::format("expected {}, found \"{}\"", QuotedChoice(names), found));
            return found;
          },
          Plain<std::string>().write};
}

std::string QuotedChoice(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Only the last joiner is " or ": two names give "A" or "B" in quotes, one name stands alone,
    // and an empty list gives empty text.
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += fmt::format("\"{}\"", names[i]);
  }
  return text;
}

}  // namespace hb
