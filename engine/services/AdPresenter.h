#pragma once

#include "engine/services/AdNetwork.h"

namespace hb {

// What a house ad shows while it is up: a full-screen card.
struct AdCard {
  AdFormat format = AdFormat::Interstitial;
  double countdownSeconds = 0;  // before the close control is offered
};

// Puts the house network's full-screen card on screen. The network runs the
// countdown and asks the presenter, once it is over, whether the player has
// used the close control. The windowed presenter draws the card with the
// interface layer; the headless one closes as soon as it may.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void Open(const AdCard& card) = 0;
  // Seconds left on the countdown; 0 offers the close control.
  virtual void SetSecondsLeft(double seconds) = 0;
  virtual bool CloseRequested() = 0;
  virtual void Close() = 0;
};

class HeadlessAdPresenter final : public AdPresenter {
 public:
  void Open(const AdCard&) override {}
  void SetSecondsLeft(double) override {}
  bool CloseRequested() override { return true; }
  void Close() override {}
};

}  // namespace hb
