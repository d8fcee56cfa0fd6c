#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Pool.h"
#include "game/ui/Popup.h"

#include <array>
#include <memory>
#include <string_view>

namespace hb {

class CashUI;
class Entity;

// The shop of boats: every boat on the water with a select button when owned
// and a buy button with its price otherwise. A purchase pays at once, flies
// ten coins from the counter to the boat, grows the boat in and rides it into
// the next mission through the vehicle selection.
class PopupShop : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupShop";
  static constexpr int kCoinCount = 10;
  static constexpr float kCoinInterval = 0.1f;     // seconds between coins, and after the last
  static constexpr float kUnlockDelay = 0.5f;      // seconds from the particles to the boat growing in
  static constexpr float kUnlockParticleRise = 2;  // units above the boat's anchor

  // ---- authored ----
  Ref<CashUI> cashUI;
  std::array<Ref<RectTransform>, 6> purchaseBtnRects;  // the buy button of boat i
  Ref<RectTransform> moneyIconRect;                    // the counter's coin
  std::shared_ptr<const Prefab> cash;                  // the flying coin, sent by the scene's FlyingResourceGenerator
  const Prefab* vehicleUnlockParticle = nullptr;       // a PoolParticle
  Ref<Entity> particlesParentTransf;

  CashUI* CashUi() const { return cashUI.Get(); }
  // The unlock particles' pool, made on first use.
  hb::Pool& Pool();

  void Open() override;
  // Back to the main menu view under the fade.
  void Back();
  // An owned boat's select button: the zoom onto it and its vehicle selection.
  void SelectVehicle(int vehicleIndex);
  // A buy button: nothing but the tap for an owned boat or one out of reach;
  // otherwise reports the purchase, saves the record with the boat owned and
  // the cash paid, and plays the purchase.
  void TryBuyVehicle(int vehicleIndex);

  Routine IPurchase(int vehicleIndex);

 private:
  std::unique_ptr<hb::Pool> pool_;
};

}  // namespace hb
