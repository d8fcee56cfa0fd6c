#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"

#include <array>
#include <string>

namespace hb {

class Animator;
class Entity;
class MainMenuScreenSizeFitter;
class MainMenuSkinPanelUI;
class PopupMainMenu;
class PopupShop;
class PopupVehicleSelection;
class ShopVehicle;

// Entity paths of the menu's interface, for tests and the autoplay bot.
namespace MainMenuPaths {
inline constexpr const char* kMenu = "Canvas/PopupMainMenu";
inline constexpr const char* kLevelLabel = "Canvas/PopupMainMenu/LevelLabel";
inline constexpr const char* kPlayButton = "Canvas/PopupMainMenu/PlayButton";
inline constexpr const char* kShopButton = "Canvas/PopupMainMenu/ShopButton";
inline constexpr const char* kShopBadge = "Canvas/PopupMainMenu/ShopButton/Badge";
inline constexpr const char* kCashButton = "Canvas/PopupMainMenu/Get300Button";
inline constexpr const char* kSkinPanel = "Canvas/PopupMainMenu/SkinPanel";
inline constexpr const char* kShop = "Canvas/PopupShop";
inline constexpr const char* kShopBack = "Canvas/PopupShop/BackButton";
inline constexpr const char* kSelection = "Canvas/PopupVehicleSelection";
inline constexpr const char* kSelectionPlay = "Canvas/PopupVehicleSelection/Buttons/PlayButton";
inline constexpr const char* kSelectionBack = "Canvas/PopupVehicleSelection/Buttons/BackButton";
inline constexpr const char* kLoadingPanel = "Canvas/LoadingPanel";
inline constexpr const char* kLoadingFill = "Canvas/LoadingPanel/Bar/Fill";
// Skin button i of the panel: "Canvas/PopupMainMenu/SkinPanel/Skin<i>".
std::string SkinButton(int skinIndex);
// Boat i's buttons in the shop: ".../Boat<i>/Buy" and ".../Boat<i>/Select".
std::string BuyButton(int vehicleIndex);
std::string SelectButton(int vehicleIndex);
}  // namespace MainMenuPaths

// Where the menu's pieces stand, world units. The boats' group (the menu
// manager's entity) stands so that the tall-screen fit, which scales it by
// 0.9 and moves it to (3.4, 0, 1.45), shrinks it about the world's origin,
// the middle of the shop camera's view.
namespace MenuLayout {
inline constexpr Vector3 kBoatsGroup{3.4f / 0.9f, 0, 1.45f / 0.9f};
// Boat i in the shop, in world units: two columns, three rows, the cheapest
// nearest the top of the screen.
inline constexpr std::array<Vector3, 6> kBoats{Vector3{-3.3f, 0, 6}, Vector3{3.3f, 0, 6},   Vector3{-3.3f, 0, 0},
                                               Vector3{3.3f, 0, 0},  Vector3{-3.3f, 0, -6}, Vector3{3.3f, 0, -6}};
// The boats are shown larger than in play, to read at a glance from above.
inline constexpr float kBoatScale = 1.4f;
inline constexpr Vector3 kShopCamera{0, 24, -13};
inline constexpr Vector3 kShopCameraLookAt{0, 0, -1};
inline constexpr float kShopCameraFieldOfView = 45;
// The close-up camera, from its boat: the boat stands above the middle of
// the picture, clear of the skin panel and the play button.
inline constexpr Vector3 kCloseUpCamera{6, 5, 10};
inline constexpr Vector3 kCloseUpLookAt{0, -1.1f, 0};
}  // namespace MenuLayout

// Boat `vehicleIndex` on `root` for the menu's water: its ShopVehicle, the
// anchor the unlock animation scales, the boat model rocking, the hero riding
// at the wheel and a close-up camera shown only in close up. The shop's
// buttons are wired in by BuildPopupShop.
ShopVehicle& BuildShopVehicle(Entity& root, int vehicleIndex);
// The menu's sea under `root`: a wide water plane whose Animator swells it.
Animator& BuildMenuWater(Entity& root);

// The menu's popups, built inactive under `canvas` (see MainMenuPaths); the
// scene gives them the cash counter, built after them so that it draws over.
// The main menu: mission label, 300-cash and shop buttons, skin panel, play.
PopupMainMenu& BuildPopupMainMenu(Entity& canvas, MainMenuSkinPanelUI*& skinPanel, MainMenuScreenSizeFitter& fitter);
// The shop: back button and, for every boat, a select and a buy button set
// where the shop camera shows the boat; each display's buttons are wired in.
PopupShop& BuildPopupShop(Entity& canvas, const std::array<ShopVehicle*, 6>& vehicles,
                          MainMenuScreenSizeFitter& fitter);
PopupVehicleSelection& BuildPopupVehicleSelection(Entity& canvas);
// Gold stars bursting round a bought boat (a PoolParticle).
const Prefab& VehicleUnlockParticlePrefab();

}  // namespace hb
