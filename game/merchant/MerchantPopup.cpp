/*
 * Builds the merchant's popup in code: a dimming backdrop, a panel with a ribbon, three slots for
 * goods and a close button. BuildPopupMidLevelShop makes the popup component first, because the
 * slots' buttons need it as their target, then stores references to the parts in it as they are
 * built. AddSlot does the same for one slot and its MidLevelShopButton. Taps go back to the popup
 * through listeners that hold a Ref and test it before the call.
 */
#include "game/merchant/MerchantPopup.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"
#include "game/merchant/MidLevelShopButton.h"
#include "game/merchant/PopupMidLevelShop.h"
#include "game/ui/CashUI.h"
#include "game/ui/PopupKit.h"

#include <fmt/format.h>

#include <string>

namespace hb {

using namespace PopupKit;

namespace {

// A market's warm brown panel and a teal ribbon, the merchant's colours.
const PanelLook kShopPanel{Rgba(150, 96, 58), Rgba(92, 52, 30), Rgba(255, 230, 180, 90), 56, 8};
const PanelLook kShopRibbon{Rgba(60, 200, 170), Rgba(30, 130, 115), Rgba(14, 70, 62), 40, 6};
const PanelLook kSlotCard{Rgba(255, 246, 226), Rgba(236, 214, 178), Rgba(120, 70, 36), 36, 6};
const PanelLook kTakenPill{Rgba(90, 90, 100), Rgba(60, 60, 70), Rgba(30, 30, 36), 30, 4};
constexpr Vector2 kPanelSize{1000, 1200};
constexpr Vector2 kSlotSize{310, 780};
// Ten units more than a slot's width. The three slots span 2 x 320 + 310 = 950, which fits the
// panel's 1000.
constexpr float kSlotSpacing = 320;
// The description lines at the skills' own size (ShopSkill): the weapon's lines set none,
// and "Throw Weapon" at a larger size ran past the card's edges.
constexpr float kDescriptionSize = 40;
constexpr Vector2 kSlotButtonSize{270, 130};
constexpr float kSlotButtonY = -300;

void AddVideoBadge(Entity& face) {
  // Anchored to the face's left edge, in the room AddSlotButton leaves by moving the label. The
  // badge's panel takes no raycasts, so it does not catch taps meant for the button.
  RectTransform& badge = AddRect(face, "VideoBadge", {0, 0.5f}, {52, 0}, {76, 76});
  AddPanel(badge.GetEntity(), {Rgba(30, 120, 40), Rgba(16, 84, 24), kWhite, 38, 5}).raycastTarget = false;
  AddPicture(AddRect(badge.GetEntity(), "Play", {0.5f, 0.5f}, {3, 0}, {42, 42}).GetEntity(), PlayPicture());
}

// A slot's control: a kit button whose label moves right of an icon.
Button& AddSlotButton(Entity& slot, std::string name, const ButtonLook& look, std::string label) {
  Button& button = AddButton(slot, std::move(name), {0, kSlotButtonY}, kSlotButtonSize, look, std::move(label), 58);
  // The lookups are not checked: they rely on AddButton naming its children "Face" and "Label",
  // and a change of either name there must be made here too.
  button.GetEntity().FindChild("Face")->FindChild("Label")->GetComponent<RectTransform>()->anchoredPosition = {46, 0};
  return button;
}

MidLevelShopButton& AddSlot(Entity& panel, int index, PopupMidLevelShop& popup) {
  // Slot 1 sits in the middle: indices 0, 1 and 2 give x = -320, 0 and 320.
  Entity& slot = AddRect(panel, fmt::format("Slot{}", index), {0.5f, 0.5f}, {(index - 1) * kSlotSpacing, 0}, kSlotSize)
                     .GetEntity();
  AddPanel(slot, kSlotCard).raycastTarget = false;
  MidLevelShopButton& good = slot.AddComponent<MidLevelShopButton>();
  good.skillNameText = &AddLabel(AddRect(slot, "Name", {0.5f, 1}, {0, -70}, {290, 90}).GetEntity(), "", 58);
  Entity& avatar = AddRect(slot, "Avatar", {0.5f, 0.5f}, {0, 140}, {210, 210}).GetEntity();
  good.avatar = &AddPicture(avatar, nullptr);
  // Keeps a picture's proportions inside the 210 x 210 square, whatever its own shape.
  good.avatar->preserveAspect = true;
  good.descriptionText1 = &AddLabel(AddRect(slot, "Description1", {0.5f, 0.5f}, {0, -40}, {290, 70}).GetEntity(), "",
                                    kDescriptionSize, kInk, 0);
  good.descriptionText2 = &AddLabel(AddRect(slot, "Description2", {0.5f, 0.5f}, {0, -110}, {290, 70}).GetEntity(), "",
                                    kDescriptionSize, kInk, 0);

  const Ref<PopupMidLevelShop> target = &popup;
  // Shared by the video and the purchase button. It passes on only the slot's index, not which of
  // the two was tapped.
  const auto unlock = [target, index] {
    if (target) target->Unlock(index);
  };
  Button& ad = AddSlotButton(slot, "AdButton", kGreenButton, "FREE");
  AddVideoBadge(*ad.GetEntity().FindChild("Face"));
  ad.onClick.AddListener(unlock);
  good.adBtnObj = &ad.GetEntity();

  // The label is made from the popup's price constant, so a change of the constant shows here
  // without another edit.
  Button& buy =
      AddSlotButton(slot, "PurchaseButton", kOrangeButton, std::to_string(PopupMidLevelShop::WeaponPurchasePrice));
  AddCoin(*buy.GetEntity().FindChild("Face"), "Coin", {0, 0.5f}, {52, 0}, 66);
  buy.onClick.AddListener(unlock);
  good.purchaseBtnObj = &buy.GetEntity();

  // The pill has the same place and size as the two buttons, so the three would cover one another
  // if shown together.
  Entity& taken = AddRect(slot, "Purchased", {0.5f, 0.5f}, {0, kSlotButtonY}, kSlotButtonSize).GetEntity();
  AddPanel(taken, kTakenPill).raycastTarget = false;
  AddLabel(AddStretched(taken, "Label").GetEntity(), "TAKEN", 64, kGold);
  good.purchasedTextObj = &taken;
  // Called last, once all three controls are set in the component, so that the slot starts in one
  // definite state with the pill.
  good.ShowButton(MidLevelShopButton::ButtonState::AlreadyPurchased);
  return good;
}

}  // namespace

PopupMidLevelShop& BuildPopupMidLevelShop(Entity& canvas, CashUI* cash) {
  Entity& root = AddStretched(canvas, "PopupMidLevelShop").GetEntity();
  PopupMidLevelShop& popup = root.AddComponent<PopupMidLevelShop>();
  popup.cashUI = cash;
  // The dimming keeps touches from the joystick; it fades in with the panel.
  Image& backdrop = AddStretched(root, "Backdrop").GetEntity().AddComponent<Image>();
  const std::array<uint8_t, 4>& dim = popup.bgColor;
  // Takes the popup's own dimming colour but starts fully transparent.
  backdrop.color = Rgba(dim[0], dim[1], dim[2], 0);
  popup.bgImg = &backdrop;

  // Two nested rects keep two scales apart: the inner panel's is used for growing in, so
  // SizeControl can be scaled to fit a screen without either overwriting the other.
  Entity& sizeControl = AddRect(root, "SizeControl", {0.5f, 0.5f}, {0, 0}, kPanelSize).GetEntity();
  RectTransform& panelRect = AddStretched(sizeControl, "Panel");
  Entity& panel = panelRect.GetEntity();
  AddPanel(panel, kShopPanel);
  // Grown in by the popup once it shows.
  panel.GetTransform().SetLocalScale({0, 0, 1});
  popup.panelRect = &panelRect;

  Entity& title = AddRect(panel, "Title", {0.5f, 1}, {0, 0}, {kPanelSize.x - 160, 160}).GetEntity();
  AddPanel(title, kShopRibbon).raycastTarget = false;
  AddLabel(AddStretched(title, "Label").GetEntity(), "MERCHANT", 96, kWhite, 7, kShopRibbon.border);
  AddLabel(AddRect(panel, "Caption", {0.5f, 1}, {0, -165}, {900, 70}).GetEntity(), "Take one of each, once", 46,
           Rgba(255, 236, 200));
  // The index given to a slot is both its place in shopBtns and the number its buttons send to
  // Unlock, so the two must stay the same.
  for (int i = 0; i < 3; ++i) popup.shopBtns[i] = &AddSlot(panel, i, popup);

  Button& close = AddButton(panel, "CloseButton", {0, -480}, {480, 140}, kBlueButton, "CLOSE", 76);
  close.onClick.AddListener([target = Ref<PopupMidLevelShop>(&popup)] {
    if (target) target->Close();
  });
  popup.backButton = &close;
  // Left showing: the popup's Awake hears the merchant, then hides it.
  return popup;
}

}  // namespace hb
