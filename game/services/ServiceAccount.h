#pragma once

#include "game/services/AttributionSink.h"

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
  // Attribution event tokens (6 lower-case letters or digits) of the wins of
  // missions 1, 3 and 5. The defaults are the local sandbox's own tokens, so a
  // build without a publisher account still records its milestones.
  std::string level1WinToken = "sbx001";
  std::string level3WinToken = "sbx003";
  std::string level5WinToken = "sbx005";
};

}  // namespace hb
