/*
 * Works out each skin's state from the saved record, shows it on the buttons, and turns taps into
 * an unlock or an equip. InitSkinStates fills skinStates, and InvokeSkinButtonAction then chooses
 * by state. An unlock ends in SelectSkin, so both ways of getting a skin on share the code that
 * dresses the rider, moves the frame and saves. The equipped skin lives only in the record, never
 * in the panel.
 */
#include "game/menu/MainMenuSkinPanelUI.h"

#include "engine/scene/Entity.h"
#include "engine/services/NetworkReachability.h"
#include "game/core/PlayerDataManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MainMenuSoundManager.h"
#include "game/menu/ShopVehicle.h"
#include "game/menu/SkinManager.h"
#include "game/services/AdManager.h"

#include <fmt/format.h>

namespace hb {

namespace {

void SetActive(const Ref<Entity>& entity, bool active) {
  if (entity) entity->SetActive(active);
}

}  // namespace

// Only switches a look on and hides none, so it relies on all looks being inactive beforehand and
// is meant for a fresh button.
void MainMenuSkinButtonUI::Setup(int32_t skinState) {
  if (skinState == MainMenuSkinPanelUI::Locked)
    SetActive(lockedObj, true);
  else if (skinState == MainMenuSkinPanelUI::Video)
    SetActive(adObj, true);
  else
    SetActive(unlockedObj, true);
}

void MainMenuSkinButtonUI::Unlock() {
  SetActive(lockedObj, false);
  SetActive(adObj, false);
  SetActive(unlockedObj, true);
}

void MainMenuSkinButtonUI::ToggleSelected(bool on) { SetActive(selectedObj, on); }

// Looked up on each call because the chosen boat can change; null when the scene has no menu
// manager or that slot is empty.
ShopVehicle* MainMenuSkinPanelUI::vehicle() const {
  const MainMenuManager* menu = MainMenuManager::Instance();
  return menu != nullptr ? menu->VehiclePack(menu->vehicleIndex()) : nullptr;
}

int32_t MainMenuSkinPanelUI::currentSkinIndex() const { return PlayerDataManager::PlayerData().equippedSkin; }

void MainMenuSkinPanelUI::setCurrentSkinIndex(int32_t skinIndex) {
  PlayerDataManager::PlayerData().equippedSkin = skinIndex;
}

void MainMenuSkinPanelUI::InitSkinStates() {
  skinStates.assign(skinBtnUIs.size(), Locked);
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  for (size_t i = 0; i < skinBtnUIs.size(); ++i) {
    const int skin = static_cast<int>(i);
    // Ownership is tested first, so an owned skin never falls back to the video state. The level
    // test is strict: a skin of mission 5 stays locked while the record's level is 5 and turns to
    // video at 6.
    if (data.isSkinUnlocked(skin))
      skinStates[i] = Owned;
    else if (SkinManager::GetLevelIndex(skin) < data.level)
      skinStates[i] = Video;
    if (skinBtnUIs[i]) skinBtnUIs[i]->Setup(skinStates[i]);
  }
  if (ShopVehicle* chosen = vehicle()) chosen->ChangeAvatarSkin(currentSkinIndex());
  const int32_t equipped = currentSkinIndex();
  // The index comes from the record, so it is checked against the buttons that exist.
  if (equipped >= 0 && equipped < static_cast<int32_t>(skinBtnUIs.size()) && skinBtnUIs[equipped])
    skinBtnUIs[equipped]->ToggleSelected(true);
}

void MainMenuSkinPanelUI::InvokeSkinButtonAction(int skinIndex) {
  MainMenuSoundManager::PlayButtonTapSound();
  // Also covers a tap before the states are built, when the list is empty. A locked skin passes
  // this test but matches neither case below, so its tap only makes the sound.
  if (skinIndex < 0 || skinIndex >= static_cast<int>(skinStates.size())) return;
  if (skinStates[skinIndex] == Video)
    WatchAdToUnlockSkin(skinIndex);
  else if (skinStates[skinIndex] == Owned)
    SelectSkin(skinIndex);
}

void MainMenuSkinPanelUI::WatchAdToUnlockSkin(int skinIndex) {
  if (!AdManager::IsRewardedVideoAvailable() || !NetworkReachability::InternetReachable()) return;
  UnlockSkin(skinIndex);
  AdManager::RWLocation = fmt::format("main_menu_skin_{}", skinIndex);
  // Unlocked before the video plays: its outcome changes nothing.
  AdManager::ShowRewardedVideo([] {}, [] {});
}

// Expects an index that InvokeSkinButtonAction has already checked, as do SelectSkin and the
// accesses below.
void MainMenuSkinPanelUI::UnlockSkin(int skinIndex) {
  PlayerDataManager::PlayerData().UnlockSkin(skinIndex);
  PlayerDataManager::SaveData();
  skinStates[skinIndex] = Owned;
  if (skinBtnUIs[skinIndex]) skinBtnUIs[skinIndex]->Unlock();
  SelectSkin(skinIndex);
}

void MainMenuSkinPanelUI::SelectSkin(int skinIndex) {
  if (ShopVehicle* chosen = vehicle()) chosen->ChangeAvatarSkin(skinIndex);
  // The old frame is found through the record, so it must be cleared before the new index is
  // stored. Choosing the skin already worn turns its frame off and on again, and it ends up on.
  const int32_t equipped = currentSkinIndex();
  if (equipped >= 0 && equipped < static_cast<int32_t>(skinBtnUIs.size()) && skinBtnUIs[equipped])
    skinBtnUIs[equipped]->ToggleSelected(false);
  if (skinBtnUIs[skinIndex]) skinBtnUIs[skinIndex]->ToggleSelected(true);
  setCurrentSkinIndex(skinIndex);
  PlayerDataManager::SaveData();
}

}  // namespace hb
