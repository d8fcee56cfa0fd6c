#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MissionTypes.h"
#include "game/ui/Popup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace hb {

class CashUI;
class MidLevelShopButton;

// The goods of one mission: which slot holds the weapon and which weapon, and
// the skill of each other slot (indices into the merchant's lists).
struct MerchantGoods {
  int weaponSlot = 0;
  int32_t weaponIndex = 0;
  std::array<int32_t, 3> skillIndices{0, 0, 0};
};

// Draws the goods with `range(min, max)`, a uniform integer in [min, max):
// first the weapon's slot, then the weapon, then each skill slot in order;
// a skill already on the counter gives way to the next one in the list,
// wrapping past the last, so the two skills always differ.
MerchantGoods DrawMerchantGoods(int skillCount, int weaponCount, const std::function<int(int, int)>& range);

// The merchant's shop, opened when the hero touches him: it holds the hero
// still and offers one throwing weapon for cash and two skills for a rewarded
// video, drawn at the first opening of the mission and kept until the scene
// reloads. Each good can be taken once.
class PopupMidLevelShop : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupMidLevelShop";
  static constexpr int32_t WeaponPurchasePrice = 300;  // cash
  static constexpr int32_t WeaponAmmo = 3;             // throws
  // Seconds: the wait before the entrance, each animation, and the close
  // (a little longer than the exit, so it is seen to the end).
  static constexpr float kEntranceDelay = 0.5f;
  static constexpr float kAnimTime = 0.5f;
  static constexpr float kCloseDelay = 0.55f;

  // ---- authored ----
  std::array<Ref<MidLevelShopButton>, 3> shopBtns;
  Ref<Image> bgImg;
  Ref<RectTransform> panelRect;
  std::array<uint8_t, 4> bgColor{10, 8, 28, 190};  // the dimming at full strength, RGBA bytes
  Ref<CashUI> cashUI;

  // ---- state ----
  std::array<bool, 3> isWeaponFlags{false, false, false};
  int32_t weaponIndex = 0;
  std::array<int32_t, 3> skillIndices{0, 0, 0};
  std::array<bool, 3> unlockedFlags{false, false, false};
  MovementProtocol prevMovementProtocol = MovementProtocol::InStasis;
  bool inited = false;

  void Awake() override;
  // Holds the hero, shows the cash counter (kept in place), draws the goods
  // the first time, then shows the popup; the panel grows in after a moment.
  // A misconfigured skill list is logged and nothing opens.
  void Open() override;
  // The good of slot `choiceIndex`: the weapon for cash, a skill for a video.
  void Unlock(int choiceIndex);
  // Reports what was taken, shrinks the panel away and lets the hero go.
  void Close() override;
  // Gives the hero `skill` for the rest of the mission (the badge shows it).
  void ActivateSkill(Skill skill);

  Routine IOpen();
  Routine IClose();
  Routine IFadeBackground(bool toggle, float T);
  Routine IScalePanel(bool toggle, float T);

 private:
  // The two errors of a skill list the draw cannot use, logged; true when fine.
  bool CheckGoods() const;
  void DrawGoods();
  void PlayAnim(bool toggle, float T);
  void SendReportEvent() const;

  bool closing_ = false;
};

}  // namespace hb
