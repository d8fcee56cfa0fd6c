/*
 * Simulates an ad network with timestamps instead of timers: a request only records when it will
 * be done, and BeginFrame compares those times with the real clock to move units on. Outcomes,
 * including refused requests, go through the notification queue rather than a return value, so the
 * listener hears of them in BeginFrame. Loading needs a finished initialisation, and showing needs
 * a loaded unit. One full-screen card can be up at a time, tracked by a pointer into the unit map.
 */
#include "engine/services/HouseAdNetwork.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>

namespace hb {
namespace {

// Waits end a hair early so that fixed steps of 1/60 s reach whole seconds on time.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

HouseAdNetwork::HouseAdNetwork(const HouseAdSettings& settings, bool offline, std::unique_ptr<AdPresenter> presenter)
    : settings_(settings),
      offline_(offline),
      presenter_(presenter ? std::move(presenter) : std::make_unique<HeadlessAdPresenter>()),
      fillRandom_(settings.seed) {}

void HouseAdNetwork::SetSdkKey(const std::string& sdkKey) { hasSdkKey_ = !sdkKey.empty(); }

void HouseAdNetwork::InitializeSdk() {
  // A repeated call neither restarts the latency nor causes a second initialised notification.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  initializedAt_ = Time::RealTime() + settings_.initLatency;
}

std::string HouseAdNetwork::UnitKey(AdFormat format, const std::string& adUnitId) {
  // The format is part of the key, so the same id used for two formats gives two independent
  // units.
  return std::to_string(static_cast<int>(format)) + ":" + adUnitId;
}

void HouseAdNetwork::Post(AdFormat format, AdEvent event, AdErrorCode errorCode) {
  queue_.Post({format, event, errorCode, 0});
}

void HouseAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
  if (!initialized_) {
    Post(format, AdEvent::LoadFailed, AdErrorCode::SdkNotInitialized);
    return;
  }
  // The first load of an id creates its unit, and units are never erased afterwards.
  Unit& unit = units_[UnitKey(format, adUnitId)];
  if (unit.state != UnitState::Idle) return;  // already loading, loaded or on screen
  unit.format = format;
  unit.state = UnitState::Loading;
  unit.doneAt = Time::RealTime() + settings_.loadLatency;
}

bool HouseAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  const auto it = units_.find(UnitKey(format, adUnitId));
  return initialized_ && it != units_.end() && it->second.state == UnitState::Ready;
}

void HouseAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId) {
  if (showing_ != nullptr) {
    Post(format, AdEvent::DisplayFailed, AdErrorCode::FullscreenAdAlreadyShowing);
    return;
  }
  if (!IsAdReady(format, adUnitId)) {
    Post(format, AdEvent::DisplayFailed, AdErrorCode::AdNotReady);
    return;
  }
  Unit& unit = units_[UnitKey(format, adUnitId)];
  const double countdown = format == AdFormat::Rewarded ? settings_.rewardedCountdown : settings_.interstitialCountdown;
  unit.state = UnitState::Showing;
  unit.doneAt = Time::RealTime() + countdown;
  unit.rewarded = false;
  // The pointer stays good while other units are loaded, because a std::map does not move its
  // elements on insertion.
  showing_ = &unit;
  presenter_->Open({format, countdown});
  presenter_->SetSecondsLeft(countdown);
  Post(format, AdEvent::Displayed);
}

void HouseAdNetwork::CreateBanner(const std::string&, BannerPosition) { bannerCreated_ = true; }

// House banners have one fixed size; extra parameters change nothing.
void HouseAdNetwork::SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) {}

void HouseAdNetwork::ShowBanner(const std::string&) {
  if (bannerCreated_) bannerShown_ = true;
}

std::string HouseAdNetwork::SdkConfiguration() const {
  return fmt::format("house ads, mode {}, {}, SDK key {}", AdModeName(settings_.mode), offline_ ? "offline" : "online",
                     hasSdkKey_ ? "set" : "not set");
}

AdErrorCode HouseAdNetwork::DrawLoadResult() {
  if (offline_) return AdErrorCode::NoNetwork;
  switch (settings_.mode) {
    case AdMode::Ready: return AdErrorCode::None;
    case AdMode::Never: return AdErrorCode::NoFill;
    case AdMode::Flaky: {
      // Raw draws of the generator: the same seed gives the same sequence everywhere.
      const double draw = fillRandom_() / 4294967296.0;
      if (draw < settings_.fillRate) return AdErrorCode::None;
      // A failed fill takes a second number from the generator to choose the error, so each
      // failure shifts the later draws of the sequence.
      return (fillRandom_() & 1u) != 0 ? AdErrorCode::NoFill : AdErrorCode::NetworkTimeout;
    }
  }
  return AdErrorCode::NoFill;
}

void HouseAdNetwork::UpdateCard(double now) {
  if (showing_ == nullptr) return;
  const double left = std::max(0.0, showing_->doneAt - now);
  presenter_->SetSecondsLeft(left);
  // With a countdown of 5 s started at 10.0, the card may close from about 14.999999 on.
  if (left > kTimeEpsilon) return;
  if (showing_->format == AdFormat::Rewarded && !showing_->rewarded) {
    // The reward is earned when the countdown ends, not when the card closes. The flag keeps it to
    // one notification while the card stays open over further frames.
    showing_->rewarded = true;
    Post(AdFormat::Rewarded, AdEvent::RewardReceived);
  }
  if (!presenter_->CloseRequested()) return;
  presenter_->Close();
  const AdFormat format = showing_->format;
  // The unit is idle again before Hidden is delivered, so the listener can request the next load
  // from that very callback.
  showing_->state = UnitState::Idle;
  showing_ = nullptr;
  Post(format, AdEvent::Hidden);
}

void HouseAdNetwork::BeginFrame() {
  const double now = Time::RealTime();
  if (initializing_ && now + kTimeEpsilon >= initializedAt_) {
    initializing_ = false;
    initialized_ = true;
    queue_.PostInitialized();
  }
  // Units that finish in the same frame draw their results in key order, not in the order they
  // were requested.
  for (auto& [key, unit] : units_) {
    if (unit.state != UnitState::Loading || now + kTimeEpsilon < unit.doneAt) continue;
    const AdErrorCode result = DrawLoadResult();
    unit.state = result == AdErrorCode::None ? UnitState::Ready : UnitState::Idle;
    Post(unit.format, result == AdErrorCode::None ? AdEvent::Loaded : AdEvent::LoadFailed, result);
  }
  UpdateCard(now);
  // Delivery comes last so that what this frame produced arrives in the same frame, with the unit
  // states already updated.
  queue_.Deliver(listener_);
}

}  // namespace hb
