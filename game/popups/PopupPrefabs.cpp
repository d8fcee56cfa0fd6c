/*
 * Builds the victory popup, the stage banner, the cash counter, the coin generator and the screen
 * fade as entity trees in code, under a canvas the caller supplies. A builder lays out rectangles,
 * dresses them with pictures, panels, labels and buttons, and stores references to the parts in
 * the fields of the component it returns. Those components do the work later and find the parts
 * through these fields, so a part that moves to another entity has to be wired again here. Sizes
 * and positions are canvas units, with y growing upwards. What must appear later starts inactive,
 * transparent or off screen.
 */
#include "game/popups/PopupPrefabs.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupVictory.h"
#include "game/popups/StageResultUI.h"
#include "game/ui/AnimatedUI.h"
#include "game/ui/CashUI.h"
#include "game/ui/FadingSceneTransition.h"
#include "game/ui/FlyingResource.h"
#include "game/ui/FlyingResourceGenerator.h"
#include "game/ui/PopupKit.h"
#include "game/ui/Tween.h"

#include <fmt/format.h>

#include <string>

namespace hb {

using namespace PopupKit;

namespace {

// The victory panel's colours.
const Vector4 kPanelTop = Rgba(78, 58, 168);
const Vector4 kPanelBottom = Rgba(36, 24, 96);
const Vector4 kPanelBorder = Rgba(255, 214, 96);
const Vector4 kRibbonTop = Rgba(255, 128, 64);
const Vector4 kRibbonBottom = Rgba(226, 40, 70);
const Vector4 kRibbonInk = Rgba(120, 14, 40);
const Vector4 kSoftText = Rgba(206, 196, 255);
const ButtonLook kQuietButton{Rgba(120, 108, 190), Rgba(82, 70, 150), Rgba(50, 40, 104), Rgba(38, 30, 84)};

// The counter's layout (canvas units from the top right corner; see ResourceUI).
constexpr float kCounterHeight = 116;
constexpr float kCounterIconX = 66;       // icon centre from the tab's left edge
constexpr float kCounterTextStart = 126;  // where the number begins
constexpr float kCounterMargin = 38;      // after the number, to the screen edge
constexpr float kCounterFontSize = 68;
// A wide digit of the interface font ("0" is 0.61 em, "4" 0.71 em, "1" 0.36 em).
constexpr float kCounterDigitWidth = kCounterFontSize * 0.62f;

// The entity that carries the rectangle itself, not one below it. AddRect returns a rectangle
// while the dressing helpers take an entity, so this joins the two.
Entity& Child(RectTransform& rect) { return rect.GetEntity(); }

// The stage result's line outline and badge size (the badges are drawn 700 x 560).
constexpr float kResultOutline = 12;
// A badge of 700 x 560 becomes 294 x 235 units, which fits the 320 units of height that
// BuildStageResultUI gives the banner's root.
constexpr float kBadgeScale = 0.42f;

// `colour` lighter (factor > 1) or darker, alpha kept.
Vector4 Shade(const Vector4& colour, float factor) {
  // Channels are capped at 1: a red of 0.89 lightened by 1.25 would be 1.11 and ends at 1.
  return Vector4(glm::min(Vector3(colour) * factor, Vector3(1)), colour.w);
}

Ref<Entity> RefTo(Entity& entity) { return Ref<Entity>(&entity); }

// The AnimatedUI sits on the star's own entity because PopupVictory scales and pops the star
// through it. Stars are appended, so the order of the calls is the order in which they pop in.
void AddStar(Entity& parent, PopupVictory& popup, const std::string& name, const Vector2& position, float size,
             float tiltDegrees) {
  RectTransform& rect = AddRect(parent, name, {0.5f, 0.5f}, position, {size, size});
  AddPicture(Child(rect), StarPicture(), StarPicture() != nullptr ? kWhite : kGold);
  Child(rect).GetTransform().SetLocalEulerAngles({0, 0, tiltDegrees});
  popup.stars.emplace_back(&Child(rect).AddComponent<AnimatedUI>());
}

// Light rays turning slowly behind a reward, with a glow in the middle.
void AddShine(Entity& parent, const Vector2& position, float size, const Vector4& color) {
  RectTransform& rays = AddRect(parent, "Rays", {0.5f, 0.5f}, position, {size, size});
  AddPicture(Child(rays), RaysPicture(), color);
  Child(rays).AddComponent<UiSpin>().degreesPerSecond = 14;
  RectTransform& glow = AddRect(parent, "Glow", {0.5f, 0.5f}, position, {size * 0.7f, size * 0.7f});
  // The glow takes the colour's red, green and blue but a fixed alpha of 0.7, so the alpha passed
  // in sets the strength of the rays alone. The victory panel passes 0.45 and gets rays at 0.45
  // with a glow at 0.7.
  AddPicture(Child(glow), GlowPicture(), Vector4(Vector3(color), 0.7f));
  Tween& breathe = Child(glow).AddComponent<Tween>();
  breathe.transf = &Child(glow);
  breathe.changeRatio = 0.06f;
  breathe.changeSpeed = 3;
}

// The label and the CanvasGroup must share one entity: StageResultUI holds the Text and looks up
// the group beside it to move and fade the line. The text starts empty and is filled in by Show.
Entity& AddLine(Entity& parent, const std::string& name, float y) {
  RectTransform& rect = AddRect(parent, name, {0.5f, 0.5f}, {0, y}, {1000, 130});
  // A heavy dark outline: green " NO ALARM" must read over green grass too.
  AddLabel(Child(rect), "", 96, kWhite, kResultOutline, kInk);
  Child(rect).AddComponent<CanvasGroup>().alpha = 0;
  return Child(rect);
}

// Returns the group on the badge's root, so one alpha fades the rays, emblem, ribbon and caption
// together and moving the root moves them all. Children are placed for the full 700 x 560 size;
// the caller scales the root afterwards.
CanvasGroup& AddBadge(Entity& parent, const std::string& name, float y, const Vector4& colour, const Vector4& ink,
                      const CpuTexture* icon, const std::string& title, const std::string& caption) {
  RectTransform& root = AddRect(parent, name, {0.5f, 0.5f}, {0, y}, {700, 560});
  Entity& badge = Child(root);
  CanvasGroup& group = badge.AddComponent<CanvasGroup>();
  group.alpha = 0;
  // The badge stays in the scene while transparent, so it must not catch touches meant for what
  // lies behind it.
  group.blocksRaycasts = false;
  constexpr float kEmblem = 300;
  AddShine(badge, {0, 90}, 700, Vector4(Vector3(colour), 0.6f));
  RectTransform& emblem = AddRect(badge, "Emblem", {0.5f, 0.5f}, {0, 90}, {kEmblem, kEmblem});
  AddDisc(Child(emblem), {Shade(colour, 1.25f), Shade(colour, 0.75f), kWhite, 0, 12}, kEmblem);
  RectTransform& picture = AddRect(Child(emblem), "Icon", {0.5f, 0.5f}, {0, 0}, {185, 185});
  AddPicture(Child(picture), icon);
  RectTransform& ribbon = AddRect(badge, "Ribbon", {0.5f, 0.5f}, {0, -105}, {540, 120});
  AddPanel(Child(ribbon), {Shade(colour, 1.25f), Shade(colour, 0.85f), ink, 44, 7}).raycastTarget = false;
  RectTransform& label = AddStretched(Child(ribbon), "Title");
  AddLabel(Child(label), title, 82, kWhite, 8, ink);
  RectTransform& line = AddRect(badge, "Caption", {0.5f, 0.5f}, {0, -210}, {700, 70});
  AddLabel(Child(line), caption, 48, kWhite, 5, kInk);
  return group;
}

}  // namespace

// A null cashUI is accepted: the popup then pays the reward without the coin flight. The tree is
// switched inactive at the end, after the fields and listeners are set.
PopupVictory& BuildPopupVictory(Entity& canvas, CashUI* cashUI) {
  RectTransform& root = AddStretched(canvas, "PopupVictory");
  Entity& popupEntity = Child(root);
  Image& backdrop = popupEntity.AddComponent<Image>();
  backdrop.color = kBackdrop;  // also keeps touches off the game
  PopupVictory& popup = popupEntity.AddComponent<PopupVictory>();
  popup.backdrop = &backdrop;
  popup.cashUI = cashUI;

  RectTransform& panelRoot = AddRect(popupEntity, "RewardPanel", {0.5f, 0.5f}, {0, 40}, {900, 1240});
  Entity& panel = Child(panelRoot);
  // Everything visible except the backdrop hangs under this panel. Hiding it when a reward is
  // taken therefore leaves the backdrop alone on screen to fade out.
  popup.hiddenFirstObj = RefTo(panel);
  popup.panelAnimation = &panel.AddComponent<AnimatedUI>();

  AddShine(panel, {0, 400}, 1150, Vector4(Vector3(kGold), 0.45f));
  // The card is centred at -120 and 880 high, so its top edge lies at -120 + 440 = 320, the centre
  // line of the ribbon below, which straddles that edge.
  RectTransform& card = AddRect(panel, "Card", {0.5f, 0.5f}, {0, -120}, {860, 880});
  AddPanel(Child(card), {kPanelTop, kPanelBottom, kPanelBorder, 56, 8});

  RectTransform& ribbon = AddRect(panel, "Ribbon", {0.5f, 0.5f}, {0, 320}, {800, 170});
  AddPanel(Child(ribbon), {kRibbonTop, kRibbonBottom, kRibbonInk, 48, 7}).raycastTarget = false;
  RectTransform& title = AddStretched(Child(ribbon), "Title");
  title.anchoredPosition = {0, 6};
  AddLabel(Child(title), "VICTORY!", 112, kWhite, 9, kRibbonInk);

  AddStar(panel, popup, "StarLeft", {-255, 470}, 170, 14);
  AddStar(panel, popup, "StarMiddle", {0, 520}, 220, 0);
  AddStar(panel, popup, "StarRight", {255, 470}, 170, -14);

  RectTransform& mission = AddRect(panel, "MissionText", {0.5f, 0.5f}, {0, 185}, {800, 70});
  // Placeholder text: PopupVictory::Open writes the mission number into it.
  popup.missionText = &AddLabel(Child(mission), "MISSION COMPLETE", 48, kSoftText, 4, kInk);
  RectTransform& rewardLabel = AddRect(panel, "RewardLabel", {0.5f, 0.5f}, {0, 90}, {800, 60});
  AddLabel(Child(rewardLabel), "REWARD", 44, kGold, 4, kInk);
  AddCoin(panel, "RewardCoin", {0.5f, 0.5f}, {-120, -10}, 130);
  RectTransform& amount = AddRect(panel, "RewardAmount", {0.5f, 0.5f}, {70, -10}, {300, 140});
  // The number is formatted once, while building, so StandardMoneyReward must have its final value
  // before this runs.
  AddLabel(Child(amount), fmt::format("{}", PopupVictory::StandardMoneyReward), 118, kGold, 8, kInk,
           TextAnchor::MiddleLeft);
  // Makes room for the coin. The left edge lies at 70 - 0.3 * 300 = -20, clear of the coin, which
  // ends at -120 + 65 = -55. A centred pivot would start the left-aligned number at -80, on top of
  // the coin.
  Child(amount).GetComponent<RectTransform>()->pivot = {0.3f, 0.5f};

  Button& cashX5 = AddButton(panel, "CashX5Button", {0, -300}, {680, 190}, kGreenButton, "CLAIM ×5", 76);
  Entity& cashX5Entity = cashX5.GetEntity();
  popup.cashX5BtnObj = RefTo(cashX5Entity);
  // "Face" and "Label" must match the names of the children AddButton makes, as both lookups are
  // used directly. The label moves 50 to the right to make room for the video badge, which covers
  // 53 to 157 units from the face's left edge.
  Entity& cashX5Face = *cashX5Entity.FindChild("Face");
  cashX5Face.FindChild("Label")->GetComponent<RectTransform>()->anchoredPosition = {50, 0};
  RectTransform& video = AddRect(cashX5Face, "VideoBadge", {0, 0.5f}, {105, 0}, {104, 104});
  AddPanel(Child(video), {Rgba(30, 120, 40), Rgba(16, 84, 24), kWhite, 52, 5}).raycastTarget = false;
  RectTransform& play = AddRect(Child(video), "Play", {0.5f, 0.5f}, {4, 0}, {52, 52});
  AddPicture(Child(play), PlayPicture());
  Tween2& pulse = cashX5Entity.AddComponent<Tween2>();
  pulse.scale1 = 0.95f;
  pulse.scale2 = 1.04f;
  pulse.T = 1.1f;
  pulse.hasEntry = true;
  // The listener keeps a Ref and tests it before the call, so a tap does nothing once the popup is
  // gone.
  cashX5.onClick.AddListener([target = Ref<PopupVictory>(&popup)] {
    if (target) target->WatchAdForCashX5();
  });

  Button& noThanks = AddButton(panel, "NoThanksButton", {0, -480}, {440, 104}, kQuietButton, "No, thanks", 46);
  popup.noThanksBtnObj = RefTo(noThanks.GetEntity());
  noThanks.onClick.AddListener([target = Ref<PopupVictory>(&popup)] {
    if (target) target->GetCash();
  });
  // Declining the video is the popup's way back; its main action is the video.
  popup.backButton = &noThanks;
  popup.mainButtons = {&cashX5};

  popupEntity.SetActive(false);
  return popup;
}

StageResultUI& BuildStageResultUI(Entity& canvas) {
  // Over the bridge at the bottom of the screen: while the banner plays the
  // camera glides to the next stage, and after the glide that stage, with its
  // watchers, fills the screen above the bridge the hero walks onto. The
  // elements rise only a little, so they never reach up over its near edge.
  RectTransform& root = AddRect(canvas, "StageResultUI", {0.5f, 0}, {0, 175}, {1000, 320});
  StageResultUI& result = Child(root).AddComponent<StageResultUI>();
  result.red = Rgba(255, 76, 76);
  result.green = Rgba(120, 236, 90);
  // An element rises for 0.25 s and fades for 1.4 s, 1.65 s in all. Two lines and a badge in turn
  // take about 4.95 s. The heights are set before the elements are built, because these are
  // created at y0, where their entry begins.
  result.T0 = 0.25f;
  result.T1 = 1.4f;
  result.y0 = -50;
  result.y1 = -10;
  result.y2 = 30;
  result.casualtyText = AddLine(Child(root), "CasualtyLine", result.y0).GetComponent<Text>();
  result.alarmText = AddLine(Child(root), "AlarmLine", result.y0).GetComponent<Text>();
  result.ghostCanvasGroup = &AddBadge(Child(root), "GhostBadge", result.y0, Rgba(124, 92, 236), Rgba(52, 30, 120),
                                      GhostPicture(), "GHOST", "No kills. Never seen.");
  result.assassinCanvasGroup = &AddBadge(Child(root), "AssassinBadge", result.y0, Rgba(226, 52, 64), Rgba(110, 14, 30),
                                         CrosshairPicture(), "ASSASSIN", "All down. Never seen.");
  // The badges keep their look at a size that fits the band under the stage.
  for (CanvasGroup* badge : {result.ghostCanvasGroup.Get(), result.assassinCanvasGroup.Get()})
    badge->GetTransform().SetLocalScale(Vector3(kBadgeScale));
  return result;
}

CashUI& BuildCashUI(Entity& canvas) {
  // Anchored to the top right corner with the pivot on the tab's left edge, so the anchored x is
  // the distance of that edge from the screen's right side: negative is on screen, positive is off
  // it. The unused part of the 720 width hangs outside the screen.
  CashUI& counter =
      Child(AddRect(canvas, "CashUI", {1, 1}, {0, 0}, {720, kCounterHeight}, {0, 0.5f})).AddComponent<CashUI>();
  Entity& tab = counter.GetEntity();
  counter.gameObj = RefTo(tab);
  counter.rt = tab.GetComponent<RectTransform>();
  counter.posY = -112;
  counter.spacePerDigit = kCounterDigitWidth;
  counter.textPosXZeroDigit = kCounterTextStart;
  counter.textPosY = 0;
  // Minus 164: the left edge then sits 126 + 38 units inside the screen, the room for the icon and
  // margin before any digit. A digit adds 68 * 0.62 = 42.16 units.
  counter.posXZeroDigit = -(kCounterTextStart + kCounterMargin);
  counter.posXHidden = 10;
  counter.hideSpeed = 2200;
  counter.amountUpdateTime = 0.5f;
  AddPanel(tab, {Rgba(40, 30, 86, 235), Rgba(22, 16, 52, 235), Rgba(255, 255, 255, 60), kCounterHeight * 0.5f, 4})
      .raycastTarget = false;
  Image& icon = AddCoin(tab, "Icon", {0, 0.5f}, {kCounterIconX, 0}, 96);
  // The coins of PopupVictory fly to this rectangle, and it looks for the AnimatedUI to bump on
  // the same entity, so the two must stay together.
  counter.iconRect = icon.GetComponent<RectTransform>();
  icon.GetEntity().AddComponent<AnimatedUI>();  // bumps as coins land
  RectTransform& amount = AddRect(tab, "Amount", {0, 0.5f}, {0, 0}, {460, kCounterHeight});
  counter.textRect = &amount;
  counter.amountText = &AddLabel(Child(amount), "0", kCounterFontSize, kWhite, 5, kInk);
  // The amount is set and the layout updated before textPosX is read below. The hidden position is
  // written last, so the counter starts off screen whatever the layout step did.
  counter.ShowAmount(0);
  counter.UpdatePosX();
  amount.anchoredPosition = {counter.textPosX, counter.textPosY};
  counter.rt->anchoredPosition = {counter.posXHidden, counter.posY};
  return counter;
}

FlyingResourceGenerator& BuildFlyingResourceGenerator(Entity& canvas) {
  FlyingResourceGenerator& generator =
      Child(AddStretched(canvas, "FlyingResourceGenerator")).AddComponent<FlyingResourceGenerator>();
  generator.cash = MakeFlyingCoinPrefab();
  return generator;
}

FadingSceneTransition& BuildFadingSceneTransition(Entity& canvas) {
  Entity& entity = Child(AddStretched(canvas, "FadingSceneTransition"));
  Image& black = entity.AddComponent<Image>();
  black.color = {0, 0, 0, 0};
  // Switched off as well as transparent, so that the full-screen image does not lie over the
  // interface while no fade runs.
  black.SetEnabled(false);
  FadingSceneTransition& fade = entity.AddComponent<FadingSceneTransition>();
  fade.blackScreenImg = &black;
  return fade;
}

std::shared_ptr<const Prefab> MakeFlyingCoinPrefab() {
  // The function passed in is the recipe that dresses an instance's root. It captures nothing, so
  // it stays valid after this call returns. The rectangle is added first because the
  // FlyingResource needs a pointer to it.
  return std::make_shared<const Prefab>("FlyingCoin", [](Entity& root) {
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = {92, 92};
    AddPicture(root, CoinPicture(), CoinPicture() != nullptr ? kWhite : kGold);
    FlyingResource& coin = root.AddComponent<FlyingResource>();
    coin.rect = &rect;
    coin.radius = 170;
    coin.disperseAtStart = true;
    // The 92-unit coin ends its flight at about 74 units.
    coin.finalScale = 0.8f;
  });
}

}  // namespace hb
