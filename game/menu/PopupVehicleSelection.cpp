/*
 * Shows one boat in close up and either waits for the player or, after a purchase, starts the
 * mission by itself. Open reads LoadGameplayOnOpen to pick the path. Both paths store the chosen
 * boat in the record and save it before asking MainMenuManager to load the mission.
 */
#include "game/menu/PopupVehicleSelection.h"

#include "engine/scene/Entity.h"
#include "game/core/PlayerDataManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MainMenuSoundManager.h"
#include "game/menu/ShopManager.h"

namespace hb {

namespace {

void Choose(int vehicleIndex) {
  PlayerDataManager::PlayerData().chosenVehicle = vehicleIndex;
  PlayerDataManager::SaveData();
}

}  // namespace

void PopupVehicleSelection::Open(int index) {
  Popup::Open();
  vehicleIndex = index;
  if (nameText && index >= 0 && index < ShopManager::VehicleNum) nameText->text = ShopManager::VehicleTitles[index];
  if (!LoadGameplayOnOpen) {
    if (btnsObj) btnsObj->SetActive(true);
    return;
  }
  Choose(index);
  if (btnsObj) btnsObj->SetActive(false);
  StartRoutine(IAutoLoadGameplay());
  // Used up here, so the next opening shows the buttons unless another purchase sets it again.
  LoadGameplayOnOpen = false;
}

Routine PopupVehicleSelection::IAutoLoadGameplay() {
  co_await Seconds(kAutoPlayDelay);
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->LoadGameplay(false);
}

void PopupVehicleSelection::Close() {
  Popup::Close();
  // The automatic start hid the buttons, so closing brings them back.
  if (btnsObj) btnsObj->SetActive(true);
}

void PopupVehicleSelection::Back() {
  MainMenuSoundManager::PlayButtonTapSound();
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->ChangeViewToShop();
}

void PopupVehicleSelection::LoadGameplay() {
  MainMenuSoundManager::PlayButtonTapSound();
  Choose(vehicleIndex);
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->LoadGameplay(false);
}

}  // namespace hb
