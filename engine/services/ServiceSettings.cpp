/*
 * Builds the service settings in layers: the caller's defaults, then the JSON file, then the
 * command line. LoadServiceSettings hands its copy to ReadFile, which parses the text and makes
 * one SectionReader per section. Each typed read looks up its key, checks the value, and writes
 * through an output reference only when the value fits, so that reference holds the default until
 * then. A bad field therefore costs only itself, while an unreadable or malformed file leaves the
 * defaults whole. Account values that go through Secret are left out of its error message.
 */
#include "engine/services/ServiceSettings.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace hb {
namespace {

using nlohmann::json;

// The length test runs first, so a text of another length is refused without looking at its
// characters. Passing each char as unsigned char matters: std::isalnum and std::isdigit are
// undefined for negative values, which bytes from 0x80 up would give where char is signed.
bool AllOf(std::string_view text, size_t length, const std::function<bool(unsigned char)>& allowed) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [&](char c) { return allowed(c); });
}

bool IsSdkKey(std::string_view key) {
  return AllOf(key, 86, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

bool IsAdUnitId(std::string_view id) {
  return AllOf(id, 16, [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

// Reads the fields of one section of the file; each bad field is reported and keeps its value.
class SectionReader {
 public:
  // Only a section that is an object sets values_. A missing section is silent and a wrong-typed
  // one logs once; in both cases later reads find nothing and leave their outputs alone. Names
  // outside `fields` are only warned about, so a field that is read later must also be listed
  // here.
  SectionReader(const std::string& file, const json& root, std::string section, const std::vector<std::string>& fields)
      : file_(file), section_(std::move(section)) {
    const auto it = root.find(section_);
    if (it == root.end()) return;
    if (!it->is_object()) {
      Log::Error("{}: field '{}': expected an object; its defaults are kept", file_, section_);
      return;
    }
    values_ = &*it;
    for (const auto& [key, value] : values_->items())
      if (std::find(fields.begin(), fields.end(), key) == fields.end())
        Log::Warning("{}: unknown field '{}.{}' is ignored", file_, section_, key);
  }

  // Both bounds are inclusive: with 0 to 1, the value 1 is taken and 1.5 is reported. Integers are
  // accepted as well as fractions.
  void Number(const char* key, double min, double max, double& out) const {
    const json* value = Find(key);
    if (value == nullptr) return;
    if (value->is_number() && value->get<double>() >= min && value->get<double>() <= max) {
      out = value->get<double>();
      return;
    }
    Bad(key, fmt::format("a number from {} to {}, got {}", min, max, value->dump()), fmt::format("{}", out));
  }

  // Starts from the current value, so when Number refuses or finds nothing, the float goes to
  // double and back unchanged.
  void Float(const char* key, double min, double max, float& out) const {
    double wide = out;
    Number(key, min, max, wide);
    out = static_cast<float>(wide);
  }

  void Seed(const char* key, uint32_t& out) const {
    const json* value = Find(key);
    if (value == nullptr) return;
    // The JSON parser stores non-negative integers as unsigned, so -1 and 1.5 fail the first test.
    // Comparing as 64 bits before narrowing refuses 4294967296, which would otherwise wrap to 0.
    if (value->is_number_unsigned() && value->get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) {
      out = value->get<uint32_t>();
      return;
    }
    Bad(key, fmt::format("a whole number from 0 to 4294967295, got {}", value->dump()), std::to_string(out));
  }

  void Flag(const char* key, bool& out) const {
    const json* value = Find(key);
    if (value == nullptr) return;
    if (value->is_boolean()) {
      out = value->get<bool>();
      return;
    }
    Bad(key, fmt::format("true or false, got {}", value->dump()), out ? "true" : "false");
  }

  void Path(const char* key, std::filesystem::path& out) const {
    const json* value = Find(key);
    if (value == nullptr) return;
    if (value->is_string()) {
      out = value->get<std::string>();
      return;
    }
    Bad(key, fmt::format("a file path, got {}", value->dump()), "(none)");
  }

  void Mode(const char* key, AdMode& out) const {
    const json* value = Find(key);
    if (value == nullptr) return;
    // A string that names no mode falls through to the same report as a value of another type.
    if (value->is_string())
      if (const auto mode = ParseAdMode(value->get<std::string>())) {
        out = *mode;
        return;
      }
    Bad(key, fmt::format("\"ready\", \"never\" or \"flaky\", got {}", value->dump()), std::string(AdModeName(out)));
  }

  void Environment(const char* key, std::string& out) const {
    const json* value = Find(key);
    if (value == nullptr) return;
    if (value->is_string() && (*value == "sandbox" || *value == "production")) {
      out = value->get<std::string>();
      return;
    }
    Bad(key, fmt::format("\"sandbox\" or \"production\", got {}", value->dump()), out);
  }

  // An account value: empty, or matching its format. The value itself is never logged.
  void Secret(const char* key, const std::function<bool(std::string_view)>& valid, const char* format,
              std::string& out) const {
    const json* value = Find(key);
    if (value == nullptr) return;
    // The type test must come first, because get_ref throws on a value that is not a string. An
    // empty string skips the format check and replaces the default.
    if (value->is_string() && (value->get_ref<const std::string&>().empty() || valid(value->get<std::string>()))) {
      out = value->get<std::string>();
      return;
    }
    Log::Error("{}: field '{}.{}': expected {} (the value is not shown); the setting stays as it was", file_, section_,
               key, format);
  }

 private:
  // Null means either no usable section or no such key; callers treat both as nothing to do, so
  // absent fields are not reported.
  const json* Find(const char* key) const {
    if (values_ == nullptr) return nullptr;
    const auto it = values_->find(key);
    return it != values_->end() ? &*it : nullptr;
  }

  void Bad(const char* key, const std::string& expected, const std::string& kept) const {
    Log::Error("{}: field '{}.{}': expected {}; the default {} is kept", file_, section_, key, expected, kept);
  }

  // Held by reference, and values_ points into the parsed document, so a reader must not outlive
  // the file name or the JSON root it was built from.
  const std::string& file_;
  std::string section_;
  const json* values_ = nullptr;
};

void ReadFile(const std::filesystem::path& file, ServiceSettings& settings) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // A file that does not exist is normal and passes silently; one that exists but will not open
    // is an error.
    if (std::filesystem::exists(file)) Log::Error("{}: cannot be read; the service defaults are used", file.string());
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string name = file.string();
  JsonTextError error;
  const std::optional<json> parsed = ParseJsonText(text.str(), error);
  if (!parsed) {
    Log::Error("{}: not valid JSON ({}); the service defaults are used", name, error.Text());
    return;
  }
  const json& root = *parsed;
  if (!root.is_object()) {
    Log::Error(
        "{}: expected an object with the sections account, ads, network and remoteConfig; the service "
        "defaults are used",
        name);
    return;
  }
  for (const auto& [key, value] : root.items())
    if (key != "account" && key != "ads" && key != "network" && key != "remoteConfig")
      Log::Warning("{}: unknown field '{}' is ignored", name, key);

  ServiceAccount& account = settings.account;
  std::vector<std::string> accountFields = {"mediationSdkKey", "interstitialAdUnitId", "rewardedAdUnitId",
                                            "bannerAdUnitId",  "attributionAppToken",  "attributionEnvironment"};
  // The token names must join the list before the reader is built, or its constructor would warn
  // that they are unknown.
  for (const auto& [field, token] : account.eventTokens) accountFields.push_back(field);
  const SectionReader accountReader(name, root, "account", accountFields);
  const char* unitFormat = "16 lower-case hexadecimal digits";
  const char* tokenFormat = "6 lower-case letters or digits";
  accountReader.Secret("mediationSdkKey", IsSdkKey, "86 letters, digits, '-' or '_'", account.mediationSdkKey);
  accountReader.Secret("interstitialAdUnitId", IsAdUnitId, unitFormat, account.interstitialAdUnitId);
  accountReader.Secret("rewardedAdUnitId", IsAdUnitId, unitFormat, account.rewardedAdUnitId);
  accountReader.Secret("bannerAdUnitId", IsAdUnitId, unitFormat, account.bannerAdUnitId);
  // There is no format to check here, so the predicate accepts everything and only a non-string
  // value is refused.
  accountReader.Secret(
      "attributionAppToken", [](std::string_view) { return true; }, "a text", account.attribution.appToken);
  accountReader.Environment("attributionEnvironment", account.attribution.environment);
  // Walks the map's own entries, so the file can change a token's value but cannot add an event.
  for (auto& [field, token] : account.eventTokens)
    accountReader.Secret(field.c_str(), IsAttributionToken, tokenFormat, token);

  HouseAdSettings& ads = settings.ads;
  const SectionReader adsReader(name, root, "ads",
                                {"mode", "initLatency", "loadLatency", "fillRate", "seed", "interstitialCountdown",
                                 "rewardedCountdown", "bannerHeight"});
  constexpr double kLongest = 3600;  // seconds; anything longer is a typo
  adsReader.Mode("mode", ads.mode);
  adsReader.Number("initLatency", 0, kLongest, ads.initLatency);
  adsReader.Number("loadLatency", 0, kLongest, ads.loadLatency);
  adsReader.Number("fillRate", 0, 1, ads.fillRate);
  adsReader.Seed("seed", ads.seed);
  adsReader.Number("interstitialCountdown", 0, kLongest, ads.interstitialCountdown);
  adsReader.Number("rewardedCountdown", 0, kLongest, ads.rewardedCountdown);
  adsReader.Float("bannerHeight", 0, 4096, ads.bannerHeight);

  SectionReader(name, root, "network", {"offline"}).Flag("offline", settings.offline);
  const SectionReader remoteReader(name, root, "remoteConfig", {"file", "fetchLatency"});
  remoteReader.Path("file", settings.remoteConfigFile);
  remoteReader.Number("fetchLatency", 0, 60, settings.remoteConfigLatency);
}

}  // namespace

// Matches the whole text exactly and in lower case; "Ready" gives nothing.
std::optional<AdMode> ParseAdMode(std::string_view text) {
  if (text == "ready") return AdMode::Ready;
  if (text == "never") return AdMode::Never;
  if (text == "flaky") return AdMode::Flaky;
  return std::nullopt;
}

std::string_view AdModeName(AdMode mode) {
  switch (mode) {
    case AdMode::Ready: return "ready";
    case AdMode::Never: return "never";
    case AdMode::Flaky: return "flaky";
  }
  return "ready";
}

bool IsAttributionToken(std::string_view token) {
  return AllOf(token, 6, [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'z'); });
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file, const ServiceOverrides& overrides,
                                    ServiceSettings defaults) {
  ServiceSettings settings = std::move(defaults);
  ReadFile(file, settings);
  // Applied last, so the command line wins. The offline override can only switch offline on: when
  // it is false, a true from the file stays.
  if (overrides.ads) settings.ads.mode = *overrides.ads;
  if (overrides.offline) settings.offline = true;
  if (!overrides.remoteConfigFile.empty()) settings.remoteConfigFile = overrides.remoteConfigFile;
  return settings;
}

}  // namespace hb
