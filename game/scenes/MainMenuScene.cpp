#include "game/scenes/MainMenuScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerDataManager.h"
#include "game/flow/SceneLoading.h"
#include "game/menu/MainMenuSoundManager.h"
#include "game/scenes/LoadingPanel.h"
#include "game/services/FPSManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/ServicesEntity.h"
#include "game/ui/PopupKit.h"

#include <fmt/format.h>

namespace hb {

namespace {

constexpr const char* kGameplayScene = "Gameplay";

}  // namespace

void MainMenuPlaceholder::Start() {
  PlayerDataManager::LoadData();
  const hb::PlayerData& data = PlayerDataManager::PlayerData();
  if (!data.introComplete) {
    // A first launch: the first mission starts without the menu being shown.
    LoadGameplay(true);
    return;
  }
  if (levelText) levelText->text = fmt::format("LEVEL {}", data.level);
  if (menuObj) menuObj->SetActive(true);
}

void MainMenuPlaceholder::LoadGameplay(bool firstTime) {
  if (loading) return;
  loading = true;
  StartRoutine(ILoadGameplay(kMinLoadingTime, firstTime));
}

Routine MainMenuPlaceholder::ILoadGameplay(float minTime, bool firstTime) {
  if (!firstTime) MainMenuSoundManager::PlayButtonTapSound();
  if (menuObj) menuObj->SetActive(false);
  if (loadingPanel) loadingPanel->SetActive(true);
  co_await NextFrame();
  std::shared_ptr<AsyncOperation> load = Engine::Current().Scenes().LoadAsync(kGameplayScene);
  if (!load) co_return;
  load->allowSceneActivation = false;
  co_await ILoadingBar(load, minTime, loadingProgressFill);
  // The Gameplay scene never starts before the remote parameters are in.
  co_await Until([] { return RemoteConfigManager::dataFetched.load(std::memory_order_acquire); });
  load->allowSceneActivation = true;
}

void BuildMainMenuScene(Scene& scene) {
  using namespace PopupKit;
  BuildServicesEntity(scene);
  BuildFPSManager(scene);
  scene.CreateEntity("PlayerDataManager").AddComponent<PlayerDataManager>();
  MainMenuSoundManager::Create(scene);
  Entity& cameraEntity = scene.CreateEntity("Camera");
  cameraEntity.AddComponent<Camera>().clearColor = {0.16f, 0.36f, 0.52f, 1};

  Entity& canvas = scene.CreateEntity("Canvas");
  canvas.AddComponent<Canvas>();
  Entity& menu = AddStretched(canvas, "Menu").GetEntity();
  Text& level =
      AddLabel(AddRect(menu, "LevelLabel", {0.5f, 0.5f}, {0, 320}, {960, 200}).GetEntity(), "LEVEL", 150, kWhite, 9);
  Button& play = AddButton(menu, "PlayButton", {0, -260}, {560, 190}, kGreenButton, "PLAY", 110);
  menu.SetActive(false);

  Image* fill = nullptr;
  Entity& panel = BuildLoadingPanel(canvas, fill);

  MainMenuPlaceholder& manager = scene.CreateEntity("MainMenuManager").AddComponent<MainMenuPlaceholder>();
  manager.menuObj = &menu;
  manager.levelText = &level;
  manager.loadingPanel = &panel;
  manager.loadingProgressFill = fill;
  MainMenuPlaceholder* owner = &manager;
  play.onClick.AddListener([owner] { owner->LoadGameplay(false); });
}

}  // namespace hb
