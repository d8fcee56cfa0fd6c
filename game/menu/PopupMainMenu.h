#pragma once

#include "engine/scene/Object.h"
#include "game/ui/Popup.h"

#include <cstdint>
#include <string_view>

namespace hb {

class CashUI;
class Entity;

// The menu's overlay: the mission label, the play, shop and 300-cash video
// buttons, the skin panel and the cash counter. The shop button wears a badge
// while a boat for sale is within the player's cash.
class PopupMainMenu : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupMainMenu";
  static constexpr int32_t kVideoCash = 300;

  // ---- authored ----
  Ref<CashUI> cashUI;
  Ref<Entity> notiImgObj;  // the badge on the shop button

  CashUI* CashUi() const { return cashUI.Get(); }

  // Shows the popup with the counter at the record's cash and the badge.
  void Open() override;
  // The play button: the chosen boat drives off and the mission loads.
  void LoadGameplay();
  // The shop button: the shop view under the fade.
  void LoadShop();
  // The 300-cash button: with a video ready and the network up, the cash is
  // paid at once and the video shown; a skipped video takes nothing back.
  void WatchAdFor300Cash();
  void Get300Cash();
  void UpdateNotiImg();
  static bool EnoughCashForNewVehicle();
};

}  // namespace hb
