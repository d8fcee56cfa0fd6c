/*
 * Checks how the service settings are put together from three layers: the defaults passed in, the
 * JSON file over them, and the command-line overrides on top. Each test writes a services.json
 * into the data folder, loads it and compares both the settings and the log. A bad or unknown
 * field costs only that field and is logged by its full name, while text that cannot be parsed
 * drops the whole file. Which event tokens an account may have is decided by the defaults and not
 * by the loader, so several tests pass the game's own.
 */
#include "engine/services/ServiceSettings.h"
#include "game/services/GameServiceAccount.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace hb {
namespace {

class ServiceSettingsTest : public test::ServicesTest {
 protected:
  // Returns the path because the expected log lines begin with it. A second call in the same test
  // replaces the file.
  std::filesystem::path Write(const std::string& text) {
    const std::filesystem::path file = dataFolder / "services.json";
    WriteFile(file, text);
    return file;
  }
  LogCapture log;
};

// The parentheses matter: they ask for 86 copies of K, the exact length the loader accepts,
// whereas braces would make a string of two characters.
const std::string kSdkKey(86, 'K');

// The settings the game reads its file over: its own event-token fields.
ServiceSettings GameDefaults() {
  // Only the account part is the game's; everything else keeps the engine's defaults.
  ServiceSettings defaults;
  defaults.account = GameServiceAccount();
  return defaults;
}

TEST_F(ServiceSettingsTest, ReadsEverySectionAndTheCommandLineWins) {
  const auto file = Write(R"({
    "account": {"mediationSdkKey": ")" +
                          kSdkKey + R"(", "interstitialAdUnitId": "0123456789abcdef",
                "rewardedAdUnitId": "fedcba9876543210", "bannerAdUnitId": "00000000ffffffff",
                "attributionAppToken": "app-token", "attributionEnvironment": "production",
                "level1WinToken": "abc123", "level3WinToken": "def456", "level5WinToken": "ghi789"},
    "ads": {"mode": "never", "initLatency": 0, "loadLatency": 2.5, "fillRate": 0.25, "seed": 99,
            "interstitialCountdown": 3, "rewardedCountdown": 10, "bannerHeight": 90},
    "network": {"offline": false},
    "remoteConfig": {"file": "from-settings.json", "fetchLatency": 2.5}
  })");
  // The empty braces are overrides with nothing set, so this first load shows what the file alone
  // gives.
  const ServiceSettings read = LoadServiceSettings(file, {}, GameDefaults());
  EXPECT_EQ(read.account.mediationSdkKey, kSdkKey);
  EXPECT_EQ(read.account.interstitialAdUnitId, "0123456789abcdef");
  EXPECT_EQ(read.account.rewardedAdUnitId, "fedcba9876543210");
  EXPECT_EQ(read.account.bannerAdUnitId, "00000000ffffffff");
  EXPECT_EQ(read.account.attribution.appToken, "app-token");
  EXPECT_EQ(read.account.attribution.environment, "production");
  EXPECT_EQ(read.account.eventTokens.at("level1WinToken"), "abc123");
  EXPECT_EQ(read.account.eventTokens.at("level3WinToken"), "def456");
  EXPECT_EQ(read.account.eventTokens.at("level5WinToken"), "ghi789");
  EXPECT_EQ(read.ads.mode, AdMode::Never);
  EXPECT_DOUBLE_EQ(read.ads.initLatency, 0);
  EXPECT_DOUBLE_EQ(read.ads.loadLatency, 2.5);
  EXPECT_DOUBLE_EQ(read.ads.fillRate, 0.25);
  EXPECT_EQ(read.ads.seed, 99u);
  EXPECT_DOUBLE_EQ(read.ads.interstitialCountdown, 3);
  EXPECT_DOUBLE_EQ(read.ads.rewardedCountdown, 10);
  EXPECT_FLOAT_EQ(read.ads.bannerHeight, 90);
  EXPECT_FALSE(read.offline);
  // The path comes back as it was written, not joined to the folder of the settings file.
  EXPECT_EQ(read.remoteConfigFile, "from-settings.json");
  EXPECT_DOUBLE_EQ(read.remoteConfigLatency, 2.5);
  // An empty log shows that every field in the file was recognised and accepted. It is checked
  // before the second load.
  EXPECT_TRUE(log.Lines().empty());

  // Each override contradicts the file: never becomes flaky, false becomes true, and the file name
  // changes, so a layer applied in the wrong order would show.
  ServiceOverrides flags;
  flags.ads = AdMode::Flaky;
  flags.offline = true;
  flags.remoteConfigFile = "from-flag.json";
  const ServiceSettings overridden = LoadServiceSettings(file, flags, GameDefaults());
  EXPECT_EQ(overridden.ads.mode, AdMode::Flaky);
  EXPECT_TRUE(overridden.offline);
  EXPECT_EQ(overridden.remoteConfigFile, "from-flag.json");
}

TEST_F(ServiceSettingsTest, AMissingFileGivesTheDefaultsQuietly) {
  const ServiceSettings read = LoadServiceSettings(dataFolder / "services.json");
  EXPECT_EQ(read.ads.mode, AdMode::Ready);
  EXPECT_DOUBLE_EQ(read.ads.loadLatency, 1);
  EXPECT_TRUE(read.account.mediationSdkKey.empty());
  // Having no settings file is a normal start, so it must not be reported, unlike a file that is
  // present but cannot be parsed.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceSettingsTest, BadFieldsAreNamedAndKeepTheirDefaultsWithoutShowingSecrets) {
  // The key has only permitted characters but 13 of them instead of 86, while the banner id has
  // the right 16 but not hexadecimal ones, so length and alphabet are each tested. The numbers
  // break their ranges: -1 is below 0 and a fill rate of 2 is above 1.
  const auto file = Write(R"({
    "account": {"mediationSdkKey": "my-secret-key", "bannerAdUnitId": "NOT-HEX-AT-ALL!!", "level3WinToken": "TOOLONGTOKEN"},
    "ads": {"mode": "sometimes", "loadLatency": -1, "fillRate": 2, "seed": -3, "bannerHeight": "tall", "delay": 1},
    "network": {"offline": "no"},
    "remoteConfig": [],
    "extra": {}
  })");
  const ServiceSettings defaults = GameDefaults();
  // The results are compared with the same defaults object that was passed in, so the checks still
  // hold if a default changes.
  const ServiceSettings read = LoadServiceSettings(file, {}, defaults);
  EXPECT_EQ(read.ads.mode, defaults.ads.mode);
  EXPECT_DOUBLE_EQ(read.ads.loadLatency, defaults.ads.loadLatency);
  EXPECT_DOUBLE_EQ(read.ads.fillRate, defaults.ads.fillRate);
  EXPECT_EQ(read.ads.seed, defaults.ads.seed);
  EXPECT_FLOAT_EQ(read.ads.bannerHeight, defaults.ads.bannerHeight);
  EXPECT_FALSE(read.offline);
  EXPECT_TRUE(read.account.mediationSdkKey.empty());
  EXPECT_TRUE(read.account.bannerAdUnitId.empty());
  EXPECT_EQ(read.account.eventTokens, defaults.account.eventTokens);

  const std::string name = file.string();
  for (const std::string& line : {
           name + ": field 'ads.mode': expected \"ready\", \"never\" or \"flaky\", got \"sometimes\"",
           name + ": field 'ads.loadLatency': expected a number from 0 to 3600, got -1",
           name + ": field 'ads.fillRate': expected a number from 0 to 1, got 2",
           name + ": field 'ads.seed': expected a whole number",
           name + ": field 'ads.bannerHeight': expected a number",
           name + ": unknown field 'ads.delay' is ignored",
           name + ": field 'network.offline': expected true or false, got \"no\"",
           name + ": field 'remoteConfig': expected an object",
           name + ": unknown field 'extra' is ignored",
           name + ": field 'account.mediationSdkKey': expected 86 letters, digits, '-' or '_' (the value is not shown)",
           name + ": field 'account.bannerAdUnitId': expected 16 lower-case hexadecimal digits",
           name + ": field 'account.level3WinToken': expected 6 lower-case letters or digits",
       })
    EXPECT_TRUE(log.Contains(line)) << line;
  // Goes through every line and not just the expected ones, so a rejected account value that slips
  // into some other message is caught too. Ordinary fields may show what they got, as the mode
  // does.
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.text.find("my-secret-key"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("NOT-HEX"), std::string::npos) << line.text;
  }
}

// A fetch that waits longer than a minute is a typo, not a slow network.
TEST_F(ServiceSettingsTest, AFetchLatencyBeyondAMinuteKeepsNoLatency) {
  const auto file = Write(R"({"remoteConfig": {"fetchLatency": 61}})");
  // The limit is 60, so 61 is refused outright; it is not cut down to 60, and the latency stays at
  // its default of 0.
  EXPECT_DOUBLE_EQ(LoadServiceSettings(file).remoteConfigLatency, 0);
  EXPECT_TRUE(
      log.Contains(file.string() + ": field 'remoteConfig.fetchLatency': expected a number from 0 to 60, got 61"));
}

TEST_F(ServiceSettingsTest, TheEventTokenFieldsAreTheOnesTheDefaultsName) {
  const auto file = Write(R"({"account": {"tutorialToken": "tut001", "level1WinToken": "abc123"}})");
  // These two names are the whole list the loader will accept. The file replaces tutorialToken,
  // leaves shopToken at sbx009, and its level1WinToken is reported as unknown, although the same
  // field is read when the game's defaults are passed.
  ServiceSettings defaults;
  defaults.account.eventTokens["tutorialToken"] = "sbx000";
  defaults.account.eventTokens["shopToken"] = "sbx009";
  const ServiceSettings read = LoadServiceSettings(file, {}, defaults);
  // The transparent comparator is part of the map's type, and the comparison below needs both maps
  // to have the same type.
  const std::map<std::string, std::string, std::less<>> expected = {{"shopToken", "sbx009"},
                                                                    {"tutorialToken", "tut001"}};
  EXPECT_EQ(read.account.eventTokens, expected);
  EXPECT_TRUE(log.Contains(file.string() + ": unknown field 'account.level1WinToken' is ignored"));
  // The engine alone names no event tokens.
  EXPECT_TRUE(LoadServiceSettings(file).account.eventTokens.empty());
}

TEST_F(ServiceSettingsTest, AFileThatIsNotJsonGivesTheDefaults) {
  // One closing brace is missing. The mode was already complete by then, but nothing from a broken
  // file is used, so it stays Ready and does not become Never.
  const auto file = Write(R"({"ads": {"mode": "never"})");
  EXPECT_EQ(LoadServiceSettings(file).ads.mode, AdMode::Ready);
  EXPECT_TRUE(log.Contains(file.string() + ": not valid JSON"));
}

TEST_F(ServiceSettingsTest, ANumberBeyondADoubleGivesTheDefaultsAndNamesTheField) {
  // The syntax is right, but 1e999 does not fit in a double, so this counts as a file that cannot
  // be parsed: the mode is dropped along with the fill rate. The log still names the field, which
  // helps to find it in a long file.
  const auto file = Write(R"({"ads": {"mode": "never", "fillRate": 1e999}})");
  EXPECT_EQ(LoadServiceSettings(file).ads.mode, AdMode::Ready);
  EXPECT_TRUE(log.Contains(file.string() + ": not valid JSON (ads.fillRate: expected a number a double can hold"));
  EXPECT_TRUE(log.Contains("the service defaults are used"));
}

TEST_F(ServiceSettingsTest, AdModesReadFromTheirNames) {
  // Going from mode to name and back must give the same mode, so the two functions have to be
  // changed together when a mode is added, and the new mode listed here.
  for (const AdMode mode : {AdMode::Ready, AdMode::Never, AdMode::Flaky})
    EXPECT_EQ(ParseAdMode(AdModeName(mode)), mode);
  // Matching is case-sensitive: "ready" is a mode and "Ready" is not. An unknown name gives no
  // value, which leaves the choice of a default to the caller.
  EXPECT_EQ(ParseAdMode("Ready"), std::nullopt);
  EXPECT_EQ(ParseAdMode(""), std::nullopt);
}

}  // namespace
}  // namespace hb
