#pragma once

#include "engine/services/AttributionSink.h"

#include <functional>
#include <map>
#include <string>

namespace hb {

// The publisher's account values of the services. They are settings, filled at
// start-up from the services settings file, and are never logged.
struct ServiceAccount {
  std::string mediationSdkKey;       // 86 letters, digits, '-' and '_'
  std::string interstitialAdUnitId;  // 16 lower-case hexadecimal digits
  std::string rewardedAdUnitId;      // 16 lower-case hexadecimal digits
  std::string bannerAdUnitId;        // 16 lower-case hexadecimal digits
  AttributionConfig attribution;
  // Attribution event tokens (6 lower-case letters or digits), keyed by the
  // name of their field in the account section of the settings file. The
  // game names its events and gives their default tokens; the settings reader
  // takes only the token fields named here.
  std::map<std::string, std::string, std::less<>> eventTokens;
};

}  // namespace hb
