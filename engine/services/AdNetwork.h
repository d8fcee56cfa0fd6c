#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <string_view>

namespace hb {

// What the game needs from an ad mediation network. The network tells the game
// what happened through AdNetworkListener; notifications may be raised on any
// thread but are always delivered on the frame loop (the network's BeginFrame).
// Installed as Engine::AddSystem<AdNetwork>(...).

enum class AdFormat { Interstitial, Rewarded, Banner };

enum class AdErrorCode {
  None,
  NoFill,                      // the network had no ad to give
  NoNetwork,                   // the device is offline
  NetworkTimeout,              // the ad server did not answer in time
  SdkNotInitialized,           // a request came before the initialised notification
  AdNotReady,                  // show asked for a unit that has not loaded
  FullscreenAdAlreadyShowing,  // show asked while another full-screen ad is up
};

inline std::string_view AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::None: return "None";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NoNetwork: return "NoNetwork";
    case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
    case AdErrorCode::SdkNotInitialized: return "SdkNotInitialized";
    case AdErrorCode::AdNotReady: return "AdNotReady";
    case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
  }
  return "Unknown";
}

enum class AdEvent {
  Loaded,
  LoadFailed,     // errorCode says why
  DisplayFailed,  // errorCode says why
  Displayed,
  Clicked,
  Hidden,          // the player closed the ad
  RewardReceived,  // rewarded only
  RevenuePaid,     // revenue holds the amount
};

struct AdNotification {
  AdFormat format = AdFormat::Interstitial;
  AdEvent event = AdEvent::Loaded;
  AdErrorCode errorCode = AdErrorCode::None;
  double revenue = 0;
};

class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void OnSdkInitialized() = 0;
  virtual void OnAdNotification(const AdNotification& notification) = 0;
};

enum class BannerPosition { BottomCenter };

class AdNetwork : public EngineSystem {
 public:
  // The listener receives every notification of every unit; nullptr stops them.
  virtual void SetListener(AdNetworkListener* listener) = 0;
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Asynchronous: OnSdkInitialized follows on a later frame.
  virtual void InitializeSdk() = 0;

  // Interstitial and rewarded units.
  virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

  // The banner: created once, then shown.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  // Where the renderer and the interface leave room for the banner strip.
  virtual bool IsBannerShown() const = 0;
  // Height of the strip in window pixels (0 while it is not shown).
  virtual float BannerHeight() const = 0;

  // A one-line description of the SDK's configuration (country, consent, test mode).
  virtual std::string SdkConfiguration() const = 0;
};

}  // namespace hb
