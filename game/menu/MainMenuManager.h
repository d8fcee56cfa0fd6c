#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SceneSingleton.h"

#include <array>
#include <cstdint>
#include <functional>

namespace hb {

class Entity;
class FadingSceneTransition;
class ShopVehicle;

// Runs the MainMenu scene: its start-up (a first launch goes straight into the
// first mission), the three views (main menu, shop, one boat's selection)
// switched under a fade to black, the camera's zoom from the shop onto a boat,
// and the loading of the next mission behind the loading bar.
class MainMenuManager : public SceneSingleton<MainMenuManager> {
 public:
  // Seconds the loading bar stays up at least.
  static constexpr float kMinLoadingTime = 1;
  // Seconds of the zoom, and the wait after it starts before the fade.
  static constexpr float kZoomTime = 1;
  static constexpr float kZoomLead = 0.7f;
  // Seconds the chosen boat takes to drive off before the loading panel shows.
  static constexpr float kDriveOffTime = 1;
  // The end of the zoom: this far above the boat's anchor, looking straight down.
  static constexpr Vector3 shopCameraPosition1{0, 15, 0};
  static constexpr Vector3 shopCameraEulers1{90, 0, 0};
  // Cash the developer key R adds.
  static constexpr int32_t kDeveloperCash = 10000;

  // ---- authored ----
  Ref<Entity> loadingPanel;
  Ref<Image> loadingProgressFill;
  std::array<Ref<ShopVehicle>, 6> vehiclePacks;  // element i is boat i
  Ref<Entity> shopCamTransf;                     // the shop's camera, also the zoom's
  Ref<Animator> waterAnim;                       // the water's swell; still in the shop
  Ref<FadingSceneTransition> fadingSceneTransition;
  Ref<AudioSource> bgMusic;
  Ref<Text> levelText;

  // ---- state ----
  Vector3 shopCameraPosition0{0, 0, 0};  // the shop camera's pose at the start
  Vector3 shopCameraEulers0{0, 0, 0};    // degrees, each in [0, 360)

  int vehicleIndex() const;  // the record's chosen boat
  ShopVehicle* VehiclePack(int index) const;
  std::array<ShopVehicle*, 6> VehiclePacks() const;
  bool IsLoading() const { return loading_; }

  void Start() override;
  // The developer keys R (10,000 cash) and C (a screenshot), with --dev.
  void Update() override;

  // The chosen boat drives off (unless firstTime) and the mission loads
  // behind the loading bar, shown at least kMinLoadingTime; once only.
  void LoadGameplay(bool firstTime);

  void ChangeViewToMainMenu();
  void ChangeViewToShop();
  void ChangeViewToMainMenuImmediately();
  void ChangeViewToShopImmediately();
  void ChangeViewToVehicleSelectionImmediately(int index);
  // From the shop: the shop closes, the camera zooms onto the boat, and the
  // fade switches to its selection (black 1.7 s after the call).
  void ChangeViewToVehicleSelection(int index);

  Routine ILoadGameplay(float minTime, bool firstTime);
  Routine IChangeViewToVehicleSelection(int index);
  Routine IZoom(int index);

 private:
  // Fades to black, calls `change` while the screen is black, fades back.
  void Fade(std::function<void()> change);
  void SetWaterRunning(bool running);
  void ToggleShopCamera(bool on);
  void DeveloperKeys();

  bool loading_ = false;
};

}  // namespace hb
