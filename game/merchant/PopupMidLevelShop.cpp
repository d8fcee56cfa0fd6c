/*
 * Runs the merchant's shop from the hero's touch to the closing report. MerchantTouched opens the
 * popup through PopupManager; the first Open checks and draws the goods, and later openings show
 * the same ones with their taken marks. Open keeps the movement phase, asks for stasis and locks
 * ResourceUI, and Close reverses all three, so the two must stay matched. Unlock marks slots in
 * unlockedFlags, which SendReportEvent reads on closing. closing_ is set while the exit plays, so
 * that Open and Close can tell an exit under way from a popup at rest.
 */
#include "game/merchant/PopupMidLevelShop.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/UiShapes.h"
#include "game/core/GameEvents.h"
#include "game/core/MissionPorts.h"
#include "game/core/PlayerDataManager.h"
#include "game/merchant/MidLevelShopButton.h"
#include "game/merchant/MidLevelShopManager.h"
#include "game/player/Joystick.h"
#include "game/player/Player.h"
#include "game/prefabs/WeaponModels.h"
#include "game/services/AdManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/ui/CashUI.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace hb {
namespace {

constexpr int kMinSkills = 4;
// The Skill enumeration's members, by value.
constexpr std::array<const char*, 5> kSkillNames = {"Invisibility", "Armor", "MoneyX3", "Revive", "HermesSandals"};

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char may hold.
std::string LowerCase(std::string name) {
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// A value outside the table, such as -1 or 5, gives an empty name instead of reading out of
// bounds.
std::string SkillName(int32_t value) {
  return value >= 0 && value < static_cast<int32_t>(kSkillNames.size()) ? LowerCase(kSkillNames[value]) : "";
}

std::string WeaponName(int32_t value) {
  return value >= 0 && value < static_cast<int32_t>(kThrowWeaponNames.size()) ? LowerCase(kThrowWeaponNames[value])
                                                                              : "";
}

// Without a manager in the scene this returns a static empty list, so the returned reference stays
// valid and CheckGoods can reject it like any other short list.
const std::vector<ShopSkill>& Skills() {
  static const std::vector<ShopSkill> none;
  const MidLevelShopManager* shop = MidLevelShopManager::Instance();
  return shop != nullptr ? shop->ShopSkills() : none;
}

const std::vector<ShopWeapon>& Weapons() {
  static const std::vector<ShopWeapon> none;
  const MidLevelShopManager* shop = MidLevelShopManager::Instance();
  return shop != nullptr ? shop->ShopWeapons() : none;
}

}  // namespace

MerchantGoods DrawMerchantGoods(int skillCount, int weaponCount, const std::function<int(int, int)>& range) {
  MerchantGoods goods;
  goods.weaponSlot = range(0, 3);
  goods.weaponIndex = range(0, weaponCount);
  std::vector<int32_t> given;
  for (int slot = 0; slot < 3; ++slot) {
    if (slot == goods.weaponSlot) continue;
    // With five skills, if the first skill slot took 4 and the second also draws 4, the search
    // steps to (4 + 1) % 5 = 0. It needs at least two skills to end; CheckGoods asks for more than
    // that before the popup draws. The weapon slot's entry in skillIndices keeps its 0 and means
    // nothing.
    int32_t a = range(0, skillCount);
    while (std::ranges::find(given, a) != given.end()) a = (a + 1) % skillCount;
    goods.skillIndices[slot] = a;
    given.push_back(a);
  }
  return goods;
}

void PopupMidLevelShop::Awake() {
  Subscribe<MerchantTouched>(*this, [](const MerchantTouched&) { PopupManager::OpenPopup<PopupMidLevelShop>(0); });
  // Built showing so that it wakes and hears the merchant; hidden until he is met.
  GetEntity().SetActive(false);
}

bool PopupMidLevelShop::CheckGoods() const {
  const std::vector<ShopSkill>& skills = Skills();
  // The empty test must come first, since front() on an empty vector is undefined.
  if (skills.empty() || skills.front().SkillName() != Skill::Invisibility) {
    Log::Error("Invisibility must be listed as the 1st skill");
    return false;
  }
  if (skills.size() < kMinSkills) {
    Log::Error("Too few skills available");
    return false;
  }
  if (Weapons().empty()) {
    Log::Error("No weapons available");
    return false;
  }
  return true;
}

void PopupMidLevelShop::DrawGoods() {
  const MerchantGoods goods = DrawMerchantGoods(static_cast<int>(Skills().size()), static_cast<int>(Weapons().size()),
                                                [](int min, int max) { return Random::Range(min, max); });
  // The draw is stored before any button is touched: Unlock and SendReportEvent work from these
  // fields, so a slot without a button still has its good.
  isWeaponFlags = {false, false, false};
  unlockedFlags = {false, false, false};
  isWeaponFlags[goods.weaponSlot] = true;
  weaponIndex = goods.weaponIndex;
  skillIndices = goods.skillIndices;
  for (int slot = 0; slot < 3; ++slot) {
    MidLevelShopButton* button = shopBtns[slot].Get();
    if (button == nullptr) continue;
    if (isWeaponFlags[slot])
      button->Setup(Weapons()[weaponIndex]);
    else
      button->Setup(Skills()[skillIndices[slot]]);
  }
}

void PopupMidLevelShop::Open() {
  // A skill list the draw cannot use opens nothing, and so holds nothing:
  // the hero must not stand still before a shop that never shows.
  if (!inited && !CheckGoods()) return;
  // Touched again while showing: the phase to go back to is the one kept.
  if (!IsShowing() || closing_) prevMovementProtocol = MissionPhase::Get().GetMovementProtocol();
  closing_ = false;
  // Asked only after the current phase is stored above; reading it later could store the stasis
  // itself, and Close would then hand that back to the hero.
  Publish(*this, MovementProtocolAsked{MovementProtocol::InStasis});
  if (Joystick* joystick = Joystick::Instance()) joystick->Release();
  if (cashUI) cashUI->Show();
  ResourceUI::Locked = true;
  if (!inited) {
    inited = true;
    DrawGoods();
  }
  Popup::Open();
  // Opening again during the exit must drop the waiting IClose, which would hide the popup just
  // shown, and the shrinking animation, which would write the same scale and colour as the
  // entrance.
  StopAllRoutines();
  StartRoutine(IOpen());
}

Routine PopupMidLevelShop::IOpen() {
  co_await Seconds(kEntranceDelay);
  PlayAnim(true, kAnimTime);
}

// The slot is marked as taken only at the end, so a refused payment or an unavailable video
// returns early and leaves the good on offer for another try.
void PopupMidLevelShop::Unlock(int choiceIndex) {
  if (choiceIndex < 0 || choiceIndex >= 3 || unlockedFlags[choiceIndex]) return;
  SoundManager::PlayButtonTapSound();
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  if (isWeaponFlags[choiceIndex]) {
    // Saved with the rest of the record at the next save.
    if (!data.Spend(WeaponPurchasePrice)) return;
    if (cashUI) cashUI->UpdateMoneyUI(data.Cash(), false);
    if (Player* hero = Player::Instance()) hero->AcquireThrowWeapon(weaponIndex, WeaponAmmo);
  } else {
    if (!AdManager::IsRewardedVideoAvailable() || !NetworkReachability::InternetReachable()) return;
    const Skill skill = Skills()[skillIndices[choiceIndex]].SkillName();
    // Set before the video is shown, so the placement is in place when it starts. Skill value 1 at
    // level 3, stage 2 gives unlock_skill_armor_3_2.
    AdManager::RWLocation =
        fmt::format("unlock_skill_{}_{}_{}", SkillName(static_cast<int32_t>(skill)), data.level, data.stage);
    AdManager::ShowRewardedVideo([] {}, [] {});
    // Given at once: the video's outcome changes nothing.
    ActivateSkill(skill);
  }
  unlockedFlags[choiceIndex] = true;
  if (MidLevelShopButton* button = shopBtns[choiceIndex].Get())
    button->ShowButton(MidLevelShopButton::ButtonState::AlreadyPurchased);
}

void PopupMidLevelShop::ActivateSkill(Skill skill) {
  // The hero's own grant announces it to the skill panel and sets his state.
  if (Player* hero = Player::Instance()) hero->ActivateSkill(skill);
}

void PopupMidLevelShop::Close() {
  // Once per opening: a second tap during the exit neither reports again nor
  // hands the hero a phase twice.
  if (!IsShowing() || closing_) return;
  closing_ = true;
  SendReportEvent();
  // Stops an entrance still waiting or growing. It has to precede PlayAnim and IClose, or it would
  // stop the exit's own routines as well.
  StopAllRoutines();
  PlayAnim(false, kAnimTime);
  StartRoutine(IClose());
  Publish(*this, MovementProtocolAsked{prevMovementProtocol});
  SoundManager::PlayButtonTapSound();
  ResourceUI::Locked = false;
  if (cashUI) cashUI->Hide(kAnimTime);
}

Routine PopupMidLevelShop::IClose() {
  co_await Seconds(kCloseDelay);
  closing_ = false;
  // Names the base class on purpose: an unqualified call would run this class's Close again and,
  // with closing_ just cleared and the popup still showing, start another exit.
  Popup::Close();
}

void PopupMidLevelShop::PlayAnim(bool toggle, float T) {
  StartRoutine(IFadeBackground(toggle, T));
  StartRoutine(IScalePanel(toggle, T));
}

// The alpha follows elapsed time over T. With T = 0.5 and a full alpha of 190, at t = 0.125 an
// opening gives 0.25 * 190 = 47 after truncation, and a closing 0.75 * 190 = 142.
Routine PopupMidLevelShop::IFadeBackground(bool toggle, float T) {
  const Vector4 full = Rgba(bgColor[0], bgColor[1], bgColor[2], bgColor[3]);
  for (float t = 0; t < T; t += Time::DeltaTime()) {
    const float f = toggle ? t / T : 1 - t / T;
    if (bgImg) bgImg->color = Rgba(bgColor[0], bgColor[1], bgColor[2], static_cast<int>(f * bgColor[3]));
    co_await NextFrame();
  }
  // The loop ends once t reaches T without drawing that moment, so the exact end value is written
  // here.
  if (bgImg) bgImg->color = toggle ? full : Vector4(full.x, full.y, full.z, 0);
}

Routine PopupMidLevelShop::IScalePanel(bool toggle, float T) {
  // z stays 1: a flat panel has no depth, and a zero scale would flatten its matrix.
  for (float t = 0; t < T; t += Time::DeltaTime()) {
    const float f = toggle ? t / T : 1 - t / T;
    if (panelRect) panelRect->GetTransform().SetLocalScale({f, f, 1});
    co_await NextFrame();
  }
  const float end = toggle ? 1.0f : 0.0f;
  if (panelRect) panelRect->GetTransform().SetLocalScale({end, end, 1});
}

void PopupMidLevelShop::SendReportEvent() const {
  std::vector<std::string> boughtWithRw, boughtWithCash, notBought;
  for (int slot = 0; slot < 3; ++slot) {
    // A skill's position in the list is used as its Skill value here, which holds only while
    // shopSkills keeps the enumeration's order. Unlock reads the value from the skill itself.
    const std::string name = isWeaponFlags[slot] ? WeaponName(weaponIndex) : SkillName(skillIndices[slot]);
    if (!unlockedFlags[slot])
      notBought.push_back(name);
    else
      (isWeaponFlags[slot] ? boughtWithCash : boughtWithRw).push_back(name);
  }
  CloudServicesManager::SendMidLevelShopReportEvent(PlayerDataManager::PlayerData().level, boughtWithRw, boughtWithCash,
                                                    notBought);
}

}  // namespace hb
