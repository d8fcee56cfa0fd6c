/*
 * Handles the main menu's buttons and the badge on its shop button. A tap sounds first and then
 * goes to MainMenuManager, looked up at that moment, so without a manager nothing more follows.
 * The cash grant changes the record, saves it, and only then refreshes the badge and the counter
 * from it.
 */
#include "game/menu/PopupMainMenu.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/services/NetworkReachability.h"
#include "game/core/PlayerDataManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MainMenuSoundManager.h"
#include "game/menu/ShopManager.h"
#include "game/services/AdManager.h"
#include "game/ui/CashUI.h"

namespace hb {

void PopupMainMenu::Open() {
  Popup::Open();
  if (cashUI) {
    cashUI->Init();
    cashUI->FitSize();
  }
  UpdateNotiImg();
}

void PopupMainMenu::LoadGameplay() {
  MainMenuSoundManager::PlayButtonTapSound();
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->LoadGameplay(false);
}

void PopupMainMenu::LoadShop() {
  MainMenuSoundManager::PlayButtonTapSound();
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->ChangeViewToShop();
}

void PopupMainMenu::WatchAdFor300Cash() {
  Log::Info("Getting 300 cash");
  MainMenuSoundManager::PlayButtonTapSound();
  // Without a ready video or a network the tap ends here and the record stays as it was.
  if (!AdManager::IsRewardedVideoAvailable() || !NetworkReachability::InternetReachable()) return;
  Get300Cash();
  AdManager::RWLocation = "main_menu_300_cash";
  // Paid before the video plays: its outcome changes nothing.
  AdManager::ShowRewardedVideo([] {}, [] {});
}

void PopupMainMenu::Get300Cash() {
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  data.SetCash(data.Cash() + kVideoCash);
  PlayerDataManager::SaveData();
  // More cash can bring a boat within reach: going from 750 to 1050 passes boat 1's 800 and lights
  // the badge.
  UpdateNotiImg();
  if (cashUI) cashUI->UpdateMoneyUI(data.Cash(), false);
}

void PopupMainMenu::UpdateNotiImg() {
  if (notiImgObj) notiImgObj->SetActive(EnoughCashForNewVehicle());
}

bool PopupMainMenu::EnoughCashForNewVehicle() { return ShopManager::EnoughCashForNewVehicle(); }

}  // namespace hb
