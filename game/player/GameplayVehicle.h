#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

#include <memory>

namespace hb {

class Animator;
class PlayerAvatar;

// Authored values of a vehicle, units.
struct VehicleTuning {
  float travelDistance = 14;                 // how far it rides away
  Vector3 offsetStart{2.5f, -0.9f, -2};      // from a docking point: beside the bridge, on the water
  Vector3 showcaseCameraOffset{6, 3.5f, 7};  // the close-up camera, from the vehicle
};

// The vehicle the hero arrives in and leaves by. The level places one at the
// level's start, one at its end, and the end-game vehicle in the showcase area
// for the first-launch intro and the victory close-up.
class GameplayVehicle : public Component {
 public:
  // Seconds a ride away lasts.
  static constexpr float rideTime = 1;
  // Where the showcase stands, away from every level.
  static constexpr Vector3 kShowcasePosition{1000, 0, 1000};

  float travelDistance = 12;     // how far the moving part rides away, units
  Vector3 offsetStart{0, 0, 0};  // offset from the docking point
  Ref<Entity> movingTransf;      // the part that rides away
  Ref<Entity> endGamePackObj;    // the showcase set
  Ref<Entity> girlObj;           // the rescued girl, seated
  Ref<Entity> waterObj;
  Ref<Entity> camObj;            // the showcase camera
  Ref<Animator> anim;            // enabled only in the showcase
  Ref<PlayerAvatar> playerSkin;  // the hero seated in the vehicle
  Ref<MeshRenderer> waterMR;
  Vector3 movingTransfLocalStart{0, 0, 0};  // the moving part's local position before the last ride

  void DockAtStartPoint(const Vector3& start);
  void DockAtEndPoint(const Vector3& end);
  void SetupWaterMat(std::shared_ptr<Material> waterMat);
  // The showcase: set, water and camera shown, at the showcase position, turned round.
  void ShowForIntro();
  // The showcase with the rescued girl and the hero in his current skin.
  void ShowCloseupView();
  // The showcase hidden again, the vehicle parked at the showcase position,
  // away from every stage, until the victory close-up.
  void HideAfterIntro();
  // After `delay` seconds the moving part rides travelDistance along -z in rideTime.
  void RideAway(float delay);
  Routine IRideAway(float delay);

 private:
  void ToggleShowcase(bool show);
};

// Builds vehicle `vehicleIndex` (a boat of game/prefabs) on `root` with its
// GameplayVehicle; the Animator stays off outside the showcase. With
// `showcase`, the end-game vehicle: the hero seated at the wheel (a
// PlayerAvatar), the rescued girl beside him, the water and a close-up camera,
// all hidden until ShowForIntro.
class LevelManager;

// Docks the chosen vehicle (PlayerData.chosenVehicle) at the start and at the
// end of the level just built, and puts the end-game one in the showcase
// area wearing the mission's water. Returns the end-game vehicle, or nullptr
// when the level has no sections or no vehicle recipes.
GameplayVehicle* PlaceLevelVehicles(LevelManager& level);

GameplayVehicle& BuildGameplayVehicle(Entity& root, int vehicleIndex, const VehicleTuning& tuning, bool showcase);

}  // namespace hb
