/*
 * Builds the loss and pause popups entirely in code, as trees of entities under a canvas. Small
 * helpers make the shared pieces (backdrop, titled panel, switch, setting row), and each builder
 * fills in its popup component's references and binds the buttons to that component's methods.
 * Both trees are left inactive until opened. The entity names given here form the paths in
 * LossPausePaths, so renaming or reparenting an entity means changing those constants too.
 */
#include "game/popups/LossPausePopups.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"
#include "game/popups/PopupLoss.h"
#include "game/popups/PopupPause.h"
#include "game/ui/PopupKit.h"
#include "game/ui/ToggleUI.h"

#include <string>

namespace hb {

using namespace PopupKit;

namespace {

// The loss panel: night purple; the pause panel: deep blue.
const PanelLook kLossPanel{Rgba(92, 52, 140), Rgba(46, 24, 84), Rgba(255, 255, 255, 70), 56, 8};
const PanelLook kPausePanel{Rgba(70, 110, 210), Rgba(34, 52, 130), Rgba(255, 255, 255, 70), 56, 8};
const PanelLook kLossRibbon{Rgba(255, 96, 96), Rgba(200, 30, 50), Rgba(120, 12, 30), 40, 6};
const PanelLook kPauseRibbon{Rgba(255, 200, 70), Rgba(250, 130, 20), Rgba(130, 55, 8), 40, 6};
const Vector4 kRingTrack = Rgba(255, 255, 255, 45);
const Vector4 kRingDisc = Rgba(28, 14, 50, 230);
const Vector4 kSwitchOn = Rgba(80, 210, 60);
const Vector4 kSwitchOff = Rgba(120, 124, 140);

// A white ring, for the countdown's track and fill.
const CpuTexture* RingPicture() {
  // Drawn in white with a clear centre so that one picture serves both the faint track and the
  // gold fill, each tinted by its image colour.
  return Picture("LossPause/Ring", 320, [] { return MakeCircleTexture(320, Vector4(1, 1, 1, 0), 34, Vector4(1)); });
}

Entity& AddPopupRoot(Entity& canvas, std::string name, const Vector4& dim) {
  Entity& root = AddStretched(canvas, std::move(name)).GetEntity();
  // The backdrop dims the game and keeps touches from the joystick.
  Image& backdrop = AddStretched(root, "Backdrop").GetEntity().AddComponent<Image>();
  backdrop.color = dim;
  return root;
}

Entity& AddPanelWithTitle(Entity& root, const Vector2& size, const PanelLook& look, const PanelLook& ribbon,
                          std::string title) {
  RectTransform& panelRect = AddRect(root, "Panel", {0.5f, 0.5f}, {0, 20}, size);
  Entity& panel = panelRect.GetEntity();
  AddPanel(panel, look);
  // The animation sits on the panel rather than the root, so the ribbon and contents scale with it
  // while the backdrop covers the whole screen from the start.
  panel.AddComponent<PopInOnEnable>();
  Entity& titleEntity = AddRect(panel, "Title", {0.5f, 1}, {0, 0}, {size.x - 120, 160}).GetEntity();
  AddPanel(titleEntity, ribbon).raycastTarget = false;
  AddLabel(AddStretched(titleEntity, "Label").GetEntity(), std::move(title), 96, kWhite, 7, ribbon.border);
  return panel;
}

template <typename Popup>
void Bind(Button& button, Popup& popup, void (Popup::*operation)()) {
  // The listener holds a Ref and tests it at each click instead of keeping the bare reference, so
  // a click after the popup is gone does nothing.
  const Ref<Popup> target = &popup;
  button.onClick.AddListener([target, operation] {
    if (target) (target.Get()->*operation)();
  });
}

// A video camera in white: a rounded body with a play mark cut in the
// button's colour, and the lens widening to the right.
void AddVideoIcon(Entity& face, const Vector2& position, const Vector4& mark) {
  Entity& icon = AddRect(face, "VideoIcon", {0.5f, 0.5f}, position, {120, 80}).GetEntity();
  Entity& body = AddRect(icon, "Body", {0.5f, 0.5f}, {-16, 0}, {84, 72}).GetEntity();
  AddPanel(body, {kWhite, kWhite, kWhite, 16}).raycastTarget = false;
  AddPicture(AddRect(body, "Play", {0.5f, 0.5f}, {3, 0}, {36, 36}).GetEntity(), PlayPicture(), mark);
  Entity& lens = AddRect(icon, "Lens", {0.5f, 0.5f}, {42, 0}, {44, 56}).GetEntity();
  // Half a turn puts the play triangle's point towards the body and its wide side to the right.
  // Leaving the aspect free lets it fill the 44 by 56 box.
  lens.GetTransform().SetLocalEulerAngles({0, 0, 180});
  AddPicture(lens, PlayPicture()).preserveAspect = false;
}

// The countdown ring: a dark disc, a faint track, the fill and the seconds.
void AddCountdownRing(Entity& group, PopupLoss& popup) {
  Entity& ring = AddRect(group, "Ring", {0.5f, 0.5f}, {0, 110}, {400, 400}).GetEntity();
  // The inset tucks the disc's rim under the ring: the band is 34 of 320 pixels, about 42 units at
  // this size, and so wider than the 18-unit inset.
  AddPicture(AddStretched(ring, "Disc", 18).GetEntity(), DiscPicture(), kRingDisc);
  AddPicture(AddStretched(ring, "Track").GetEntity(), RingPicture(), kRingTrack);
  Image& fill = AddPicture(AddStretched(ring, "Fill").GetEntity(), RingPicture(), kGold);
  // A radial fill lets PopupLoss show the time left by setting fillAmount alone: 2.5 of 5 seconds
  // gives 0.5, half the ring measured from the top.
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Radial360;
  fill.fillOrigin = FillOrigin::Top;
  popup.countdownFillImg = &fill;
  popup.countdownText = &AddLabel(AddStretched(ring, "Seconds").GetEntity(), "5", 190, kWhite, 8);
}

// An on/off switch: a dark lip that takes the touch, and over it the green
// "on" look (knob right) or the grey "off" look (knob left).
ToggleUI& AddSwitch(Entity& row, Button*& button) {
  // Returns the toggle and hands the button back through `button`, so the caller can bind the
  // click. The switch is anchored and pivoted at the row's right edge, 40 units in.
  constexpr Vector2 kSize{230, 104};
  constexpr float kLip = 8;
  Entity& entity = AddRect(row, "Toggle", {1, 0.5f}, {-40, 0}, kSize, {1, 0.5f}).GetEntity();
  Image& lip = AddPanel(entity, {kInk, kInk, kInk, kSize.y * 0.5f});
  button = &entity.AddComponent<Button>();
  button->targetGraphic = &lip;
  ToggleUI& toggle = entity.AddComponent<ToggleUI>();

  for (const bool on : {true, false}) {
    RectTransform& look = AddStretched(entity, on ? "On" : "Off");
    // Each look is 8 units shorter than the lip and raised by 4, so their tops meet and the whole
    // 8 units of lip show below: the face spans 8 to 104 of the 104 height.
    look.sizeDelta = {0, -kLip};
    look.anchoredPosition = {0, kLip * 0.5f};
    // Only the colour channels are scaled, so alpha stays 1. The face runs from 15% brighter to
    // 15% darker than the base, and the min keeps a lighter base colour from passing 1.
    const Vector3 base(on ? kSwitchOn : kSwitchOff);
    const PanelLook face{Vector4(glm::min(base * 1.15f, Vector3(1)), 1), Vector4(base * 0.85f, 1), kInk,
                         (kSize.y - kLip) * 0.5f, 4};
    AddPanel(look.GetEntity(), face).raycastTarget = false;
    const float side = on ? 1.0f : -1.0f;
    // The knob is 104 − 8 − 16 = 80 units across, leaving 8 above and below. Its centre lies (230
    // − 80 − 16) / 2 = 67 from the middle, which leaves the same 8 at the side. The label takes
    // the opposite side.
    const float knob = kSize.y - kLip - 16;
    AddPicture(AddRect(look.GetEntity(), "Knob", {0.5f, 0.5f}, {side * (kSize.x - knob - 16) * 0.5f, 0}, {knob, knob})
                   .GetEntity(),
               DiscPicture(), kWhite);
    AddLabel(AddRect(look.GetEntity(), "Label", {0.5f, 0.5f}, {-side * 44, 0}, {120, 80}).GetEntity(),
             on ? "ON" : "OFF", 46, kWhite, 4, kInk);
    (on ? toggle.toggleOnObj : toggle.toggleOffObj) = &look.GetEntity();
  }
  return toggle;
}

// `fontSize` fits the label in the 420 units left of the switch.
Ref<ToggleUI> AddSettingRow(Entity& panel, std::string name, std::string label, float y, PopupPause& popup,
                            void (PopupPause::*operation)(), float fontSize = 68) {
  Entity& row = AddRect(panel, std::move(name), {0.5f, 0.5f}, {0, y}, {740, 150}).GetEntity();
  AddPanel(row, {Rgba(255, 255, 255, 40), Rgba(255, 255, 255, 20), kWhite, 36}).raycastTarget = false;
  // The label spans 50 to 470 in the row, and the switch starts at 740 − 40 − 230 = 470. They meet
  // exactly, so widening either makes them overlap.
  AddLabel(AddRect(row, "Label", {0, 0.5f}, {50, 0}, {420, 110}, {0, 0.5f}).GetEntity(), std::move(label), fontSize,
           kWhite, 5, kInk, TextAnchor::MiddleLeft);
  Button* button = nullptr;
  ToggleUI& toggle = AddSwitch(row, button);
  Bind(*button, popup, operation);
  return &toggle;
}

}  // namespace

void PopInOnEnable::OnEnable() { StartRoutine(IPopIn(this)); }

PopupLoss& BuildPopupLoss(Entity& canvas) {
  Entity& root = AddPopupRoot(canvas, "PopupLoss", Rgba(30, 4, 16, 190));
  PopupLoss& popup = root.AddComponent<PopupLoss>();
  Entity& panel = AddPanelWithTitle(root, {880, 1180}, kLossPanel, kLossRibbon, "DEFEATED");

  // Countdown and Timeout fill the same panel area, and PopupLoss shows one at a time. The revive
  // button belongs to the countdown group, so it disappears when the time runs out.
  Entity& countdown = AddStretched(panel, "Countdown").GetEntity();
  AddLabel(AddRect(countdown, "Caption", {0.5f, 0.5f}, {0, 385}, {800, 110}).GetEntity(), "CONTINUE?", 84);
  AddCountdownRing(countdown, popup);
  Button& revive = AddButton(countdown, "ReviveButton", {0, -215}, {660, 180}, kGreenButton, "REVIVE", 92);
  // The label moves right to make room for the video icon.
  Entity& face = *revive.GetEntity().FindChild("Face");
  // Relies on AddButton naming its children Face and Label; neither lookup is tested, so a rename
  // there must be followed here.
  face.FindChild("Label")->GetComponent<RectTransform>()->anchoredPosition = {60, 0};
  AddVideoIcon(face, {-175, 0}, kGreenButton.lip);
  Bind(revive, popup, &PopupLoss::WatchAdForRevive);
  popup.countdownObj = &countdown;

  Entity& timeout = AddStretched(panel, "Timeout").GetEntity();
  AddPicture(AddRect(timeout, "Ghost", {0.5f, 0.5f}, {0, 190}, {320, 320}).GetEntity(), GhostPicture(),
             Rgba(235, 225, 255));
  AddLabel(AddRect(timeout, "Message", {0.5f, 0.5f}, {0, -60}, {800, 130}).GetEntity(), "TIME'S UP!", 110);
  AddLabel(AddRect(timeout, "Hint", {0.5f, 0.5f}, {0, -170}, {800, 80}).GetEntity(), "Try the stage again", 56,
           Rgba(220, 205, 255));
  timeout.SetActive(false);
  popup.timeoutObj = &timeout;

  // Parented to the panel and not to a group, so retrying stays possible both during the countdown
  // and after it.
  Button& retry = AddButton(panel, "RetryButton", {0, -440}, {520, 150}, kBlueButton, "RETRY", 80);
  Bind(retry, popup, &PopupLoss::Retry);
  popup.mainButtons = {&revive, &retry};
  root.SetActive(false);
  return popup;
}

PopupPause& BuildPopupPause(Entity& canvas) {
  Entity& root = AddPopupRoot(canvas, "PopupPause", kBackdrop);
  PopupPause& popup = root.AddComponent<PopupPause>();
  Entity& panel = AddPanelWithTitle(root, {860, 1340}, kPausePanel, kPauseRibbon, "PAUSED");

  // The rows are 150 high and 170 apart, which leaves gaps of 20; a new row must move the buttons
  // below. The last label is longer, hence its smaller font of 54 in place of the default 68.
  popup.musicToggleUI = AddSettingRow(panel, "Music", "MUSIC", 420, popup, &PopupPause::ToggleMusic);
  popup.soundToggleUI = AddSettingRow(panel, "Sound", "SOUND", 250, popup, &PopupPause::ToggleSound);
  popup.vibrationToggleUI = AddSettingRow(panel, "Vibration", "VIBRATION", 80, popup, &PopupPause::ToggleVibration);
  popup.colorBlindToggleUI =
      AddSettingRow(panel, "ColorBlind", "COLOUR-BLIND", -90, popup, &PopupPause::ToggleColorBlindCones, 54);

  Button& resume = AddButton(panel, "ResumeButton", {0, -300}, {600, 170}, kGreenButton, "RESUME", 88);
  Bind(resume, popup, &PopupPause::Resume);
  popup.backButton = &resume;
  popup.mainButtons = {&resume};
  Bind(AddButton(panel, "MainMenuButton", {0, -495}, {600, 150}, kBlueButton, "MAIN MENU", 76), popup,
       &PopupPause::MainMenu);
  root.SetActive(false);
  return popup;
}

}  // namespace hb
