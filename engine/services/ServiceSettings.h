#pragma once

#include "engine/services/ServiceAccount.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace hb {

// How the house-ad network fills its loads.
enum class AdMode {
  Ready,  // every load fills
  Never,  // every load fails with NoFill
  Flaky,  // a seeded mix: fills with fillRate, otherwise NoFill or NetworkTimeout
};

std::optional<AdMode> ParseAdMode(std::string_view text);
std::string_view AdModeName(AdMode mode);

struct HouseAdSettings {
  AdMode mode = AdMode::Ready;
  double initLatency = 0.25;         // real seconds from start-up to the initialised notification
  double loadLatency = 1;            // real seconds from a load request to loaded or failed
  double fillRate = 0.5;             // flaky: chance in [0, 1] that a load fills
  uint32_t seed = 1;                 // flaky: seed of the fill and failure sequence
  double interstitialCountdown = 5;  // real seconds before an interstitial can be closed
  double rewardedCountdown = 15;     // real seconds a rewarded video plays before its reward
  float bannerHeight = 50;           // window pixels of the banner strip
};

// Everything the local service providers are set up from: the file
// services.json in the data folder, then the command line.
struct ServiceSettings {
  ServiceAccount account;
  HouseAdSettings ads;
  bool offline = false;                    // the device reports no network
  std::filesystem::path remoteConfigFile;  // empty: remote_config.json in the data folder, if present
  // Real seconds each remote-configuration fetch takes before it reads its
  // file (0..60): a slow network to try the game's waits against.
  double remoteConfigLatency = 0;
};

// What the command line may override: --ads ready|never|flaky, --offline,
// --remote-config FILE.
struct ServiceOverrides {
  std::optional<AdMode> ads;
  bool offline = false;
  std::filesystem::path remoteConfigFile;
};

// Reads the settings file over `defaults`; a missing file gives the defaults. A
// field that is malformed is logged with the file, the field and what was
// expected, and keeps its default; account values are never written to the
// log. The account section may hold the attribution event tokens that
// defaults.account.eventTokens names, and no others. Then applies the overrides.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file, const ServiceOverrides& overrides = {},
                                    ServiceSettings defaults = {});

// An attribution event token: 6 lower-case letters or digits.
bool IsAttributionToken(std::string_view token);

}  // namespace hb
