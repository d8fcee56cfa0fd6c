/*
 * Assembles the main menu in one pass and wires its parts together with plain pointers. World
 * objects come first: services, sounds, light, water, camera and the boats under the manager's
 * entity. The canvas follows, and its popups receive the boats and the screen-size fitter made
 * earlier. Later elements, such as the cash counter and flying coins, are then handed back to the
 * popups and the manager, so the order of creation serves both these links and the drawing order.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/core/PlayerDataManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MainMenuScreenSizeFitter.h"
#include "game/menu/MainMenuSkinPanelUI.h"
#include "game/menu/MainMenuSoundManager.h"
#include "game/menu/PopupMainMenu.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupVehicleSelection.h"
#include "game/menu/ShopVehicle.h"
#include "game/popups/PopupPrefabs.h"
#include "game/scenes/LoadingPanel.h"
#include "game/services/FPSManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/ServicesEntity.h"
#include "game/ui/CashUI.h"
#include "game/ui/FadingSceneTransition.h"
#include "game/ui/FlyingResourceGenerator.h"
#include "game/ui/NoticeBanner.h"
#include "game/ui/PopupManager.h"

#include <fmt/format.h>

namespace hb {

namespace {

// The light is slightly warm and the ambient colour bluish, so faces turned away from the light
// look cool instead of black.
void AddLight(Scene& scene) {
  Entity& entity = scene.CreateEntity("Light");
  entity.GetTransform().SetLocalEulerAngles({50, -30, 0});
  DirectionalLight& light = entity.AddComponent<DirectionalLight>();
  light.color = {1, 0.97f, 0.9f};
  light.intensity = 1.1f;
  light.ambientColor = {0.45f, 0.5f, 0.6f};
}

Entity& AddShopCamera(Scene& scene) {
  Entity& entity = scene.CreateEntity("ShopCamera");
  entity.GetTransform().SetPosition(MenuLayout::kShopCamera);
  // The view direction is target minus camera position; the two points must differ, or there is no
  // direction to look along.
  entity.GetTransform().SetRotation(Math::LookRotation(MenuLayout::kShopCameraLookAt - MenuLayout::kShopCamera));
  Camera& camera = entity.AddComponent<Camera>();
  camera.fieldOfView = MenuLayout::kShopCameraFieldOfView;
  camera.clearColor = {0.55f, 0.8f, 0.95f, 1};
  return entity;
}

}  // namespace

void BuildMainMenuScene(Scene& scene) {
  BuildServicesEntity(scene);
  BuildFPSManager(scene);
  scene.CreateEntity("PlayerDataManager").AddComponent<PlayerDataManager>();
  MainMenuSoundManager& sounds = MainMenuSoundManager::Create(scene);
  AddLight(scene);
  Entity& water = scene.CreateEntity("Water");
  Animator& waterAnim = BuildMenuWater(water);
  Entity& shopCamera = AddShopCamera(scene);

  Entity& managerEntity = scene.CreateEntity("MainMenuManager");
  // The group is placed before its boats: they are its children, so moving it later would carry
  // them along.
  managerEntity.GetTransform().SetPosition(MenuLayout::kBoatsGroup);
  MainMenuManager& manager = managerEntity.AddComponent<MainMenuManager>();
  // The array's size drives the loop, so kBoats and vehiclePacks need an entry for each index from
  // 0 to 5.
  std::array<ShopVehicle*, 6> vehicles{};
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
    Entity& root = scene.CreateEntity(fmt::format("Boat{}", i), &managerEntity);
    root.GetTransform().SetPosition(MenuLayout::kBoats[i]);
    vehicles[i] = &BuildShopVehicle(root, i);
    // The same boat is registered twice: here for the manager, and in the local array that
    // BuildPopupShop takes below.
    manager.vehiclePacks[i] = vehicles[i];
  }
  manager.shopCamTransf = &shopCamera;
  manager.waterAnim = &waterAnim;
  manager.bgMusic = sounds.bgMusic;
  // The fitter has to exist before the menu and shop popups, whose builders take it.
  MainMenuScreenSizeFitter& fitter = managerEntity.AddComponent<MainMenuScreenSizeFitter>();
  fitter.boatsObj = &managerEntity;

  // One canvas; its children draw in order: the popups, the counter over
  // them, flying coins, the loading panel and the fade over everything.
  Entity& canvas = scene.CreateEntity("Canvas");
  canvas.AddComponent<Canvas>();
  MainMenuSkinPanelUI* skinPanel = nullptr;
  PopupMainMenu& menu = BuildPopupMainMenu(canvas, skinPanel, fitter);
  PopupShop& shop = BuildPopupShop(canvas, vehicles, fitter);
  PopupVehicleSelection& selection = BuildPopupVehicleSelection(canvas);
  CashUI& cash = BuildCashUI(canvas);
  // The counter is created after the popups so that it draws over them, which is why they get
  // their pointers to it only now.
  menu.cashUI = &cash;
  shop.cashUI = &cash;
  shop.moneyIconRect = cash.IconRect();
  // The label is looked up by name, so the entity made in the menu popup has to keep the name
  // LevelLabel.
  manager.levelText = menu.GetEntity().FindChild("LevelLabel")->GetComponentInChildren<Text>(true);
  PopupManager& popups = scene.CreateEntity("PopupManager").AddComponent<PopupManager>();
  popups.popups = {&menu, &shop, &selection};
  FlyingResourceGenerator& coins = BuildFlyingResourceGenerator(canvas);
  shop.cash = coins.cash;

  Image* fill = nullptr;
  // BuildLoadingPanel writes `fill`, so it must run before the pointer is copied to the manager.
  manager.loadingPanel = &BuildLoadingPanel(canvas, fill);
  manager.loadingProgressFill = fill;
  manager.fadingSceneTransition = &BuildFadingSceneTransition(canvas);
  AddNoticeBanner(canvas);
}

}  // namespace hb
