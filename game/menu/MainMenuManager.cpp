/*
 * Carries the menu from the scene's start to the load of the mission. Start reads the saved record
 * and takes one of three ways: straight into loading, to the shop, or to the main menu. A view
 * change normally goes through Fade, which calls an "Immediately" method that swaps popups,
 * camera, water and boats in one go. The shop view and the zoom move the same camera, so Start
 * saves its pose before either can run. Popups, boats and most scene references may be absent, and
 * each step then skips what it can't find.
 */
#include "game/menu/MainMenuManager.h"

#include "engine/core/DeveloperMode.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PlayerDataManager.h"
#include "game/menu/MainMenuScreenSizeFitter.h"
#include "game/menu/PopupMainMenu.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupVehicleSelection.h"
#include "game/menu/ShopVehicle.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/CashUI.h"
#include "game/ui/FadingSceneTransition.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneLoading.h"
#include "game/ui/ScreenCapture.h"

#include <fmt/format.h>

#include <cmath>

namespace hb {

namespace {

constexpr const char* kGameplayScene = "Gameplay";

// Null when the scene has no popup manager, so every caller tests the result before using it.
template <typename T>
T* FindPopup() {
  PopupManager* popups = PopupManager::Instance();
  return popups != nullptr ? popups->GetPopup<T>() : nullptr;
}

// Degrees in [0, 360).
float Normalised(float degrees) {
  // std::fmod keeps the sign of its first argument, hence the second step: 725 gives 5, while -30
  // stays -30 and becomes 330.
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

// Read from the record on each call and not cached, so a boat chosen in the shop counts at once.
int MainMenuManager::vehicleIndex() const { return PlayerDataManager::PlayerData().chosenVehicle; }

// Null for an index outside the array as well as for an empty slot; the index comes from the saved
// record or a button, so callers test the result.
ShopVehicle* MainMenuManager::VehiclePack(int index) const {
  return index >= 0 && index < static_cast<int>(vehiclePacks.size()) ? vehiclePacks[index].Get() : nullptr;
}

// Slots keep their positions and empty ones stay null, which is why the loops over this array skip
// nulls.
std::array<ShopVehicle*, 6> MainMenuManager::VehiclePacks() const {
  std::array<ShopVehicle*, 6> packs{};
  for (size_t i = 0; i < packs.size(); ++i) packs[i] = vehiclePacks[i].Get();
  return packs;
}

void MainMenuManager::Start() {
  // The record has to be loaded before the first-launch test and everything after it reads from
  // it.
  PlayerDataManager::LoadData();
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  if (!data.introComplete) {
    // A first launch: the first mission starts without the menu being shown.
    LoadGameplay(true);
    return;
  }
  if (levelText) levelText->text = fmt::format("LEVEL {}", data.level);
  if (MainMenuScreenSizeFitter* fitter = MainMenuScreenSizeFitter::Instance()) fitter->FitScreenSize();
  // The menu's music plays whatever the record's music setting says.
  if (bgMusic) bgMusic->Play();
  if (ShopVehicle* chosen = VehiclePack(vehicleIndex())) chosen->ChangeAvatarSkin(data.equippedSkin);
  ResourceUI::Locked = true;  // the menu's counters never slide out
  if (PopupMainMenu* menu = FindPopup<PopupMainMenu>()) menu->Open();
  if (shopCamTransf) {
    // Saved before the view is chosen below: the shop view writes this pose back to the camera,
    // and would otherwise put it at the origin with no rotation.
    const Transform& camera = shopCamTransf->GetTransform();
    shopCameraPosition0 = camera.Position();
    const Vector3 eulers = camera.EulerAngles();
    shopCameraEulers0 = {Normalised(eulers.x), Normalised(eulers.y), Normalised(eulers.z)};
  }
  // The request holds for one start. It is cleared and saved once the shop is shown, so the next
  // start opens the main menu again.
  if (data.redirectToShop) {
    ChangeViewToShopImmediately();
    data.redirectToShop = false;
    PlayerDataManager::SaveData();
  } else {
    ChangeViewToMainMenuImmediately();
  }
}

void MainMenuManager::Update() {
  if (DeveloperMode::keysEnabled) DeveloperKeys();
}

void MainMenuManager::DeveloperKeys() {
  if (Input::GetKeyDown(Key::R)) {
    hb::PlayerData& data = PlayerDataManager::PlayerData();
    // The record changes first; the counters on screen don't follow it by themselves, so each
    // popup that is showing gets the same amount added below.
    data.SetCash(data.Cash() + kDeveloperCash);
    if (PopupMainMenu* menu = FindPopup<PopupMainMenu>(); menu != nullptr && menu->IsShowing() && menu->CashUi())
      menu->CashUi()->Increase(kDeveloperCash, false);
    if (PopupShop* shop = FindPopup<PopupShop>(); shop != nullptr && shop->IsShowing() && shop->CashUi())
      shop->CashUi()->Increase(kDeveloperCash, false);
    PlayerDataManager::SaveData();
  }
  if (Input::GetKeyDown(Key::C)) ScreenCapture::Capture();
}

// ---- loading the mission ----

void MainMenuManager::LoadGameplay(bool firstTime) {
  // A second tap while the mission loads must not start a second load.
  if (loading_) return;
  loading_ = true;
  StartRoutine(ILoadGameplay(kMinLoadingTime, firstTime));
}

Routine MainMenuManager::ILoadGameplay(float minTime, bool firstTime) {
  // A first launch has set up no view, so there is no boat to watch and the wait is left out as
  // well.
  if (!firstTime) {
    if (ShopVehicle* chosen = VehiclePack(vehicleIndex())) chosen->MoveForward(kDriveOffTime);
    co_await Seconds(kDriveOffTime);
  }
  if (loadingPanel) loadingPanel->SetActive(true);
  // One frame passes with the panel switched on before the load is requested, so the panel can
  // appear first.
  co_await NextFrame();
  std::shared_ptr<AsyncOperation> load = Engine::Current().Scenes().LoadAsync(kGameplayScene);
  if (!load) co_return;
  // Holds the loaded scene back until the bar has finished and the remote parameters have arrived;
  // the last line of the routine lets it go.
  load->allowSceneActivation = false;
  co_await ILoadingBar(load, minTime, loadingProgressFill);
  // The Gameplay scene never starts before the remote parameters are in.
  co_await Until([] { return RemoteConfigManager::dataFetched.load(std::memory_order_acquire); });
  load->allowSceneActivation = true;
}

// ---- the views ----

void MainMenuManager::Fade(std::function<void()> change) {
  // Without a transition in the scene the change runs straight away, so views still switch, only
  // without the black.
  if (fadingSceneTransition)
    fadingSceneTransition->FadeInAndOut(std::move(change));
  else
    change();
}

void MainMenuManager::ChangeViewToMainMenu() {
  Fade([this] { ChangeViewToMainMenuImmediately(); });
}

void MainMenuManager::ChangeViewToShop() {
  Fade([this] { ChangeViewToShopImmediately(); });
}

void MainMenuManager::SetWaterRunning(bool running) {
  if (waterAnim) waterAnim->SetEnabled(running);
}

void MainMenuManager::ToggleShopCamera(bool on) {
  if (shopCamTransf) shopCamTransf->SetActive(on);
}

void MainMenuManager::ChangeViewToMainMenuImmediately() {
  // The old popup closes before the new one opens, and the shop camera goes off in the same call,
  // so no frame mixes the two views.
  PopupManager::ClosePopup<PopupShop>(0);
  PopupManager::OpenPopup<PopupMainMenu>(0);
  ToggleShopCamera(false);
  SetWaterRunning(true);
  const int chosen = vehicleIndex();
  for (ShopVehicle* vehicle : VehiclePacks()) {
    if (vehicle == nullptr) continue;
    // Compared with the boat's own index and not its slot. The other boats are switched off,
    // leaving the chosen one alone in view.
    vehicle->GetEntity().SetActive(vehicle->VehicleIndex() == chosen);
    if (vehicle->VehicleIndex() == chosen) vehicle->SetupForCloseUpView();
  }
}

void MainMenuManager::ChangeViewToShopImmediately() {
  PopupManager::ClosePopup<PopupMainMenu>(0);
  PopupManager::ClosePopup<PopupVehicleSelection>(0);
  PopupManager::OpenPopup<PopupShop>(0);
  if (shopCamTransf) {
    // A zoom leaves the camera above a boat, so returning to the shop has to restore the saved
    // pose.
    shopCamTransf->GetTransform().SetPosition(shopCameraPosition0);
    shopCamTransf->GetTransform().SetEulerAngles(shopCameraEulers0);
  }
  ToggleShopCamera(true);
  SetWaterRunning(false);
  for (ShopVehicle* vehicle : VehiclePacks()) {
    if (vehicle == nullptr) continue;
    vehicle->GetEntity().SetActive(true);
    vehicle->SetupForShop();
    // Every owned boat in the shop is ridden by the hero as he looks now.
    vehicle->ChangeAvatarSkin(PlayerDataManager::PlayerData().equippedSkin);
  }
}

// `index` is the boat being looked at, which need not be the chosen one in the record.
void MainMenuManager::ChangeViewToVehicleSelectionImmediately(int index) {
  if (PopupVehicleSelection* selection = FindPopup<PopupVehicleSelection>()) selection->Open(index);
  ToggleShopCamera(false);
  SetWaterRunning(true);
  for (ShopVehicle* vehicle : VehiclePacks()) {
    if (vehicle == nullptr) continue;
    vehicle->GetEntity().SetActive(vehicle->VehicleIndex() == index);
    if (vehicle->VehicleIndex() != index) continue;
    vehicle->SetupForCloseUpView();
    vehicle->ChangeAvatarSkin(PlayerDataManager::PlayerData().equippedSkin);
  }
}

void MainMenuManager::ChangeViewToVehicleSelection(int index) {
  PopupManager::ClosePopup<PopupShop>(0);
  StartRoutine(IChangeViewToVehicleSelection(index));
}

Routine MainMenuManager::IChangeViewToVehicleSelection(int index) {
  // Started and not awaited, so the zoom runs beside this routine. The fade begins 0.7 s into the
  // 1 s zoom, and the last 0.3 s of movement happens while the screen darkens.
  StartRoutine(IZoom(index));
  co_await Seconds(kZoomLead);
  Fade([this, index] { ChangeViewToVehicleSelectionImmediately(index); });
}

Routine MainMenuManager::IZoom(int index) {
  ShopVehicle* vehicle = VehiclePack(index);
  // With no camera or no such boat only the movement is dropped; the caller doesn't wait for this
  // routine, so the view still changes.
  if (!shopCamTransf || vehicle == nullptr) co_return;
  Transform& camera = shopCamTransf->GetTransform();
  const Vector3 p0 = shopCameraPosition0;
  const Vector3 p1 = vehicle->PositionTransf().Position() + shopCameraPosition1;
  // Component by component, with no shortest-way correction: the angles were
  // normalised to [0, 360) at the start, so the turn is the same every time.
  for (float elapsed = 0; elapsed < kZoomTime; elapsed += Time::DeltaTime()) {
    // The first pass has a = 0 and leaves the camera at its start. Half a second in, a = 0.5, and
    // an x angle that began at 60 is 60 + (90 - 60) * 0.5 = 75.
    const float a = Math::Clamp01(elapsed / kZoomTime);
    camera.SetPosition(p0 + (p1 - p0) * a);
    camera.SetEulerAngles(shopCameraEulers0 + (shopCameraEulers1 - shopCameraEulers0) * a);
    co_await NextFrame();
  }
  // The loop ends once elapsed reaches kZoomTime, so its last step falls short of a = 1; the exact
  // end pose is set here.
  camera.SetPosition(p1);
  camera.SetEulerAngles(shopCameraEulers1);
}

}  // namespace hb
