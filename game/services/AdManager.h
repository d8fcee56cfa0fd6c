#pragma once

#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <functional>
#include <string>

namespace hb {

// The advertising facade the rest of the game calls. Its operations are
// static and safe without an instance: with no AdManager in the loaded scenes,
// availability answers true, rewarded requests do nothing and interstitial
// requests only log.
class AdManager : public SceneSingleton<AdManager> {
 public:
  using AdAction = std::function<void()>;

  // Once, from the service start-up.
  static void Init();
  static bool IsRewardedVideoAvailable();
  static void ShowRewardedVideo(AdAction successAction, AdAction failureAction);
  static bool IsInterstitialReady();
  static void ShowInterstitial();
  static void SetAdInterval(int64_t value) { adInterval = value; }

  // Minimum seconds between interstitials from the remote configuration; stored only.
  static inline int64_t adInterval = 40;
  // Placement labels, set by the caller right before a request.
  static inline std::string FSLocation;
  static inline std::string RWLocation;

  // The callbacks of the latest rewarded request.
  AdAction adSuccessAction;
  AdAction adFailureAction;
};

}  // namespace hb
