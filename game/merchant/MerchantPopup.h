#pragma once

namespace hb {

class CashUI;
class Entity;
class PopupMidLevelShop;

// Entity paths of the merchant's popup when built under the root canvas
// "Canvas" (as the Gameplay scene does), for scripts, the bot and tests.
// Slot n's controls are kSlot + n + the control's name.
namespace MerchantPaths {
inline constexpr const char* kPopup = "Canvas/PopupMidLevelShop";
inline constexpr const char* kBackdrop = "Canvas/PopupMidLevelShop/Backdrop";
inline constexpr const char* kSizeControl = "Canvas/PopupMidLevelShop/SizeControl";
inline constexpr const char* kPanel = "Canvas/PopupMidLevelShop/SizeControl/Panel";
inline constexpr const char* kSlot = "Canvas/PopupMidLevelShop/SizeControl/Panel/Slot";
inline constexpr const char* kAdButton = "/AdButton";
inline constexpr const char* kPurchaseButton = "/PurchaseButton";
inline constexpr const char* kPurchased = "/Purchased";
inline constexpr const char* kCloseButton = "Canvas/PopupMidLevelShop/SizeControl/Panel/CloseButton";
}  // namespace MerchantPaths

// The merchant's popup under `canvas`, built showing so that it wakes and
// hears the merchant, then hidden by its own Awake: the dimming, and a panel
// (grown in and out by the popup) holding three goods side by side — each
// with its name, picture, description, a video button, a buy button with the
// price and a taken label, all bound to Unlock of their slot — and the close
// button. `cash` is the counter it shows while open. Register it with the
// scene's PopupManager.
PopupMidLevelShop& BuildPopupMidLevelShop(Entity& canvas, CashUI* cash);

}  // namespace hb
