/*
 * Runs the shop's buttons and the purchase of a boat. TryBuyVehicle settles the purchase in the
 * record at once, and IPurchase then only shows it: coins, particles, the boat growing in and the
 * zoom. The two shop exits to the close-up share PopupVehicleSelection::LoadGameplayOnOpen, which
 * must be set before the view changes because that popup reads it as it opens.
 */
#include "game/menu/PopupShop.h"

#include "engine/scene/Entity.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/PoolParticle.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MainMenuSoundManager.h"
#include "game/menu/PopupVehicleSelection.h"
#include "game/menu/ShopManager.h"
#include "game/menu/ShopVehicle.h"
#include "game/services/CloudServicesManager.h"
#include "game/ui/CashUI.h"
#include "game/ui/FlyingResourceGenerator.h"

namespace hb {

hb::Pool& PopupShop::Pool() {
  if (!pool_) pool_ = std::make_unique<hb::Pool>();
  return *pool_;
}

void PopupShop::Open() {
  if (cashUI) {
    cashUI->Init();
    cashUI->FitSize();
  }
  Popup::Open();
}

void PopupShop::Back() {
  MainMenuSoundManager::PlayButtonTapSound();
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->ChangeViewToMainMenu();
}

void PopupShop::SelectVehicle(int vehicleIndex) {
  MainMenuSoundManager::PlayButtonTapSound();
  // Cleared so that the close-up opens with its buttons and waits for the player.
  PopupVehicleSelection::LoadGameplayOnOpen = false;
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->ChangeViewToVehicleSelection(vehicleIndex);
}

void PopupShop::TryBuyVehicle(int vehicleIndex) {
  MainMenuSoundManager::PlayButtonTapSound();
  MainMenuManager* menu = MainMenuManager::Instance();
  ShopVehicle* display = menu != nullptr ? menu->VehiclePack(vehicleIndex) : nullptr;
  // The boat is marked owned before any animation starts, so a second tap on the same buy button
  // stops here and is not charged again.
  if (display == nullptr || ShopVehicle::GetUnlockBool(vehicleIndex)) return;
  const int32_t cost = display->Price();
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  if (!data.CanAfford(cost)) return;
  // The analytics name the boat: "boat0" and the index up to 9, "boat05".
  CloudServicesManager::SendItemPurchaseEvent(vehicleIndex, cost);
  data.UnlockVehicle(vehicleIndex);
  data.Spend(cost);
  // One save holds both: the boat is never owned unpaid, nor paid unowned.
  PlayerDataManager::SaveData();
  PopupVehicleSelection::LoadGameplayOnOpen = true;
  // The spending may put other boats out of reach: 3500 cash less 3000 for boat 2 leaves 500, so
  // boat 1 at 800 dims. The bought boat already counts as owned and is skipped.
  for (ShopVehicle* vehicle : menu->VehiclePacks())
    if (vehicle != nullptr && !vehicle->Unlocked()) vehicle->CheckPrice();
  StartRoutine(IPurchase(vehicleIndex));
}

Routine PopupShop::IPurchase(int vehicleIndex) {
  const int32_t price = ShopManager::Price(vehicleIndex);
  if (cashUI) cashUI->Increase(-price, false);
  RectTransform* target = purchaseBtnRects[vehicleIndex].Get();
  for (int coin = 0; coin < kCoinCount; ++coin) {
    // The coins fly over the whole interface, so they finish their flight
    // while the shop gives way to the zoom.
    if (FlyingResourceGenerator* flying = FlyingResourceGenerator::Instance();
        flying != nullptr && moneyIconRect && target != nullptr)
      flying->Generate(cash.get(), *moneyIconRect, *target, {});
    // Ten coins at 0.1 s make one second before the boat's own effects begin.
    co_await Seconds(kCoinInterval);
  }
  MainMenuManager* menu = MainMenuManager::Instance();
  ShopVehicle* display = menu != nullptr ? menu->VehiclePack(vehicleIndex) : nullptr;
  if (display == nullptr) co_return;
  if (vehicleUnlockParticle != nullptr)
    if (auto* effect = Pool().GetObj<PoolParticle>(
            vehicleUnlockParticle, particlesParentTransf ? &particlesParentTransf->GetTransform() : nullptr))
      effect->Play(display->PositionTransf().Position() + Vector3(0, kUnlockParticleRise, 0));
  // This starts a separate routine that waits the same 0.5 s, so the zoom below begins as the boat
  // starts to grow.
  display->PlayUnlockAnim(kUnlockDelay);
  co_await Seconds(kUnlockDelay);
  menu->ChangeViewToVehicleSelection(vehicleIndex);
}

}  // namespace hb
