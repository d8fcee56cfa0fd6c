/*
 * Builds the boats a level shows and runs their showcase. PlaceLevelVehicles docks two copies of
 * the chosen recipe at the ends of the level and parks a third, end-game vehicle far away, while
 * BuildGameplayVehicle fills in the references that the methods use. A vehicle built without the
 * showcase leaves the showcase references empty, so the methods test them first. ShowForIntro and
 * HideAfterIntro belong together: the second undoes the turn, stops a ride and puts the moving
 * part back.
 */
#include "game/player/GameplayVehicle.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerAvatar.h"
#include "game/prefabs/EnvironmentModels.h"
#include "game/prefabs/GirlModel.h"
#include "game/prefabs/HeroModel.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/VehicleModels.h"

namespace hb {

void GameplayVehicle::DockAtStartPoint(const Vector3& start) { GetTransform().SetPosition(start + offsetStart); }

// The z offset is mirrored, so along +z the boat lies outside the level at both ends: with an
// offset z of -2, a start at z 0 docks at -2 and an end at z 50 docks at 52.
void GameplayVehicle::DockAtEndPoint(const Vector3& end) {
  GetTransform().SetPosition({end.x + offsetStart.x, end.y + offsetStart.y, end.z - offsetStart.z});
}

void GameplayVehicle::SetupWaterMat(std::shared_ptr<Material> waterMat) {
  if (waterMR) waterMR->material = std::move(waterMat);
}

void GameplayVehicle::ToggleShowcase(bool show) {
  // The girl is not in this list: she stays hidden, as built, until ShowCloseupView activates her.
  for (const Ref<Entity>* entity : {&endGamePackObj, &waterObj, &camObj})
    if (*entity) (*entity)->SetActive(show);
  if (anim) anim->SetEnabled(show);
}

void GameplayVehicle::ShowForIntro() {
  ToggleShowcase(true);
  Transform& transf = GetTransform();
  transf.SetPosition(kShowcasePosition);
  // The half turn is added to the current rotation, so a second call without HideAfterIntro in
  // between would turn the vehicle back again.
  transf.SetRotation(transf.Rotation() * Math::FromEuler({0, 180, 0}));
}

void GameplayVehicle::ShowCloseupView() {
  const Player* hero = Player::Instance();
  const PlayerAvatar* heroAvatar = hero != nullptr ? hero->Avatar() : nullptr;
  if (playerSkin && heroAvatar != nullptr) {
    playerSkin->ChangeSkin(heroAvatar->CurrentSkinIndex);
    if (PlayerSkin* skin = playerSkin->CurrentSkin()) skin->ToggleBackWeapon(false);
  }
  ShowForIntro();
  if (girlObj) girlObj->SetActive(true);
}

void GameplayVehicle::HideAfterIntro() {
  // Stops a pending or running ride first; otherwise it would go on moving the part after the
  // reset below.
  StopAllRoutines();
  ToggleShowcase(false);
  // Back to the showcase area, out of every stage: the level's own departure
  // boat already waits at its end, and this one carries the seated hero, who
  // would stand beside the girl as a second hero with a sword.
  GetTransform().SetPosition(kShowcasePosition);
  GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
  if (movingTransf) movingTransf->GetTransform().SetLocalPosition(movingTransfLocalStart);
}

void GameplayVehicle::RideAway(float delay) { StartRoutine(IRideAway(delay)); }

Routine GameplayVehicle::IRideAway(float delay) {
  co_await Seconds(delay);
  if (!movingTransf) co_return;
  Transform& moving = movingTransf->GetTransform();
  const Vector3 a = moving.Position();
  movingTransfLocalStart = moving.LocalPosition();
  // The ride is in world space, so the showcase's half turn does not change its direction: with a
  // travelDistance of 14, a part at z 1000 is at 993 halfway and ends at 986.
  const Vector3 b = a + Vector3(0, 0, -travelDistance);
  co_await Over(rideTime, [&](float fraction) { moving.SetPosition(Math::Lerp(a, b, fraction)); });
}

GameplayVehicle& BuildGameplayVehicle(Entity& root, int vehicleIndex, const VehicleTuning& tuning, bool showcase) {
  BoatModel& boat = BuildBoatModel(root, vehicleIndex);
  GameplayVehicle& vehicle = root.AddComponent<GameplayVehicle>();
  vehicle.travelDistance = tuning.travelDistance;
  vehicle.offsetStart = tuning.offsetStart;
  vehicle.movingTransf = boat.moving;
  vehicle.anim = root.GetComponent<Animator>();
  if (vehicle.anim) vehicle.anim->SetEnabled(false);
  if (!showcase) return vehicle;

  Entity& driver = ModelKit::AddChild(*boat.driverSeat, "Hero");
  vehicle.playerSkin = &AddPlayerAvatar(driver, BuildHeroModel(driver, Skin::Default), false);
  driver.GetComponent<Animator>()->Play("Sitting");

  Entity& girl = ModelKit::AddChild(*boat.passengerSeat, "Girl");
  BuildGirlModel(girl);
  girl.GetComponent<Animator>()->Play("Sitting");
  girl.SetActive(false);
  vehicle.girlObj = &girl;

  Entity& water = ModelKit::AddChild(root, "Water", {0, -0.05f, 0});
  BuildWaterModel(water, 80, 80, ModelKit::MakeWaterMaterial(ModelKit::Rgb(0x2f9fd0)));
  water.SetActive(false);
  vehicle.waterObj = &water;
  vehicle.waterMR = water.GetComponent<MeshRenderer>();

  // A sandbank with a palm beside the boat.
  Entity& pack = ModelKit::AddChild(root, "EndGamePack", {-5, 0, 3});
  ModelKit::AddMeshChild(pack, "Sand",
                         ModelKit::MeshBuilder("Sandbank")
                             .Add(Shapes::Cylinder(3.5f, 0.6f, 16), {0, -0.25f, 0}, ModelKit::Rgb(0xf2d68a))
                             .Build());
  BuildTreeModel(ModelKit::AddChild(pack, "Palm", {0.6f, 0, 0.4f}), 2);  // the palm shape
  pack.SetActive(false);
  vehicle.endGamePackObj = &pack;

  Entity& camera = ModelKit::AddChild(root, "ShowcaseCamera", tuning.showcaseCameraOffset);
  // Direction from the camera to a point 0.8 above the vehicle's origin: the default offset (6,
  // 3.5, 7) gives (-6, -2.7, -7). As a child of the root, the camera keeps this framing through
  // the half turn.
  camera.GetTransform().SetLocalRotation(Math::LookRotation(Vector3(0, 0.8f, 0) - tuning.showcaseCameraOffset));
  camera.AddComponent<Camera>().fieldOfView = 45;
  camera.SetActive(false);
  vehicle.camObj = &camera;
  return vehicle;
}

GameplayVehicle* PlaceLevelVehicles(LevelManager& level) {
  if (level.SectionDatas.empty()) return nullptr;
  int chosen = PlayerDataManager::PlayerData().chosenVehicle;
  if (chosen < 0 || static_cast<size_t>(chosen) >= level.vehiclePrefabs.size() ||
      static_cast<size_t>(chosen) >= level.endGameVehiclePrefabs.size()) {
    Log::Warning("LevelManager: no vehicle {} ({} vehicles); the first one is used", chosen,
                 level.vehiclePrefabs.size());
    // An index equal to the list size is already out of range: with three recipes in each list, 3
    // becomes 0. Index 0 is valid only if both lists hold something, hence the check that follows
    // before either is read.
    chosen = 0;
  }
  if (level.vehiclePrefabs.empty() || level.endGameVehiclePrefabs.empty()) return nullptr;
  Scene& scene = level.GetEntity().GetScene();
  Entity* parent = &level.VehicleParent();
  // Gives null for a null recipe, a failed instantiation or an entity without the component. A
  // missing docked boat is just skipped, while a missing end-game vehicle makes the whole function
  // return null.
  const auto place = [&](const Prefab* prefab) -> GameplayVehicle* {
    Entity* entity = prefab != nullptr ? scene.Instantiate(*prefab, parent) : nullptr;
    return entity != nullptr ? entity->GetComponent<GameplayVehicle>() : nullptr;
  };
  if (GameplayVehicle* arrival = place(level.vehiclePrefabs[chosen]))
    arrival->DockAtStartPoint(level.SectionDatas.front().startPoint);
  if (GameplayVehicle* departure = place(level.vehiclePrefabs[chosen])) departure->DockAtEndPoint(level.lastEndPoint());
  GameplayVehicle* endGame = place(level.endGameVehiclePrefabs[chosen]);
  if (endGame == nullptr) return nullptr;
  endGame->GetTransform().SetPosition(GameplayVehicle::kShowcasePosition);
  endGame->SetupWaterMat(level.WaterMaterial());
  return endGame;
}

}  // namespace hb
