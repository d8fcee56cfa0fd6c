/*
 * Numbers screenshots from what a folder already holds: a scan takes the highest number among the
 * matching names and returns one more, and the formatter turns that number into a name that a
 * later scan will recognise.
 */
#include "engine/core/CaptureNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

namespace hb {

int NextCaptureNumber(const std::filesystem::path& folder) {
  constexpr std::string_view kPrefix = "Capture";
  constexpr std::string_view kSuffix = ".png";
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string_view view = name;
    if (!view.starts_with(kPrefix) || !view.ends_with(kSuffix)) continue;
    const std::string_view digits = view.substr(kPrefix.size(), view.size() - kPrefix.size() - kSuffix.size());
    int number = 0;
    const auto [end, result] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole middle must parse: "Capture07.png" gives 7, while "Capture7b.png" stops at the b
    // and is skipped, as is a number too large for an int.
    if (result == std::errc() && end == digits.data() + digits.size() && !digits.empty())
      highest = std::max(highest, number);
  }
  return highest + 1;
}

std::string CaptureName(int number) { return fmt::format("Capture{:02}.png", number); }

}  // namespace hb
