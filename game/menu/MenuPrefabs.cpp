/*
 * Builds the menu's boats, water, popups and unlock effect as entity trees in code, and wires them
 * together. Each popup builder creates an inactive root, adds the popup component, then its labels
 * and buttons, whose clicks reach the popup through Bind. The boats must exist before the shop
 * popup, because BuildPopupShop stores each boat's buttons in its ShopVehicle. The main menu and
 * shop builders also hand their rectangles to the screen fitter, so both need the same one, and it
 * can only scale them after they have run.
 */
#include "game/menu/MenuPrefabs.h"

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PoolParticle.h"
#include "game/menu/MainMenuScreenSizeFitter.h"
#include "game/menu/MainMenuSkinPanelUI.h"
#include "game/menu/PopupMainMenu.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupVehicleSelection.h"
#include "game/menu/ShopManager.h"
#include "game/menu/ShopVehicle.h"
#include "game/menu/SkinManager.h"
#include "game/player/PlayerAvatar.h"
#include "game/prefabs/EnvironmentModels.h"
#include "game/prefabs/HeroModel.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/VehicleModels.h"
#include "game/ui/PopupKit.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace hb {

using namespace PopupKit;

namespace MainMenuPaths {
// These paths repeat the entity names given in AddSkinButton and AddBoatButtons; renaming an
// entity there means changing the path here.
std::string SkinButton(int skinIndex) { return fmt::format("{}/Skin{}", kSkinPanel, skinIndex); }
// The boat with price 0 gets no "Buy" entity, so this path leads nowhere for it.
std::string BuyButton(int vehicleIndex) { return fmt::format("{}/Buttons/Boat{}/Buy", kShop, vehicleIndex); }
std::string SelectButton(int vehicleIndex) { return fmt::format("{}/Buttons/Boat{}/Select", kShop, vehicleIndex); }
}  // namespace MainMenuPaths

namespace {

// Where the shop shows boat i's buttons, canvas units from the screen's
// middle: just below the boat as the shop camera sees it at 1080 x 1920.
constexpr std::array<Vector2, 6> kShopButtonSlots{Vector2{-255, 274}, Vector2{255, 274},   Vector2{-280, -134},
                                                  Vector2{280, -134}, Vector2{-311, -631}, Vector2{311, -631}};
// The skin buttons' tint, one per skin in Skin order.
const std::array<Vector4, kSkinCount> kSkinTints{Rgba(90, 140, 210), Rgba(52, 52, 70),   Rgba(150, 70, 190),
                                                 Rgba(240, 120, 30), Rgba(200, 50, 50),  Rgba(240, 200, 30),
                                                 Rgba(160, 105, 60), Rgba(40, 120, 230), Rgba(235, 235, 240)};

// The listener holds its own Ref to the popup and tests it at each click, so it doesn't depend on
// the `popup` reference of this call.
template <typename P>
void Bind(Button& button, P& popup, void (P::*operation)()) {
  const Ref<P> target = &popup;
  button.onClick.AddListener([target, operation] {
    if (target) (target.Get()->*operation)();
  });
}

// As above, with the argument fixed when the button is bound: the button built for boat 3 passes 3
// on every click.
template <typename P>
void Bind(Button& button, P& popup, void (P::*operation)(int), int argument) {
  const Ref<P> target = &popup;
  button.onClick.AddListener([target, operation, argument] {
    if (target) (target.Get()->*operation)(argument);
  });
}

// Switched off before any component or child is added, so a popup isn't visible while it is being
// built or before it is opened.
Entity& PopupRoot(Entity& canvas, const char* name) {
  Entity& entity = AddStretched(canvas, name).GetEntity();
  entity.SetActive(false);
  return entity;
}

Text& Label(Entity& parent, const char* name, const Vector2& anchor, const Vector2& position, const Vector2& size,
            std::string text, float fontSize) {
  // The last value grows with the font but has a floor of 4: a size of 110 gives 8.8, while 40
  // would give 3.2 and gets 4.
  return AddLabel(AddRect(parent, name, anchor, position, size).GetEntity(), std::move(text), fontSize, kWhite,
                  std::max(4.0f, fontSize * 0.08f));
}

// ---- the main menu ----

Button& AddVideoCashButton(Entity& menu) {
  Button& button = AddButton(menu, "Get300Button", {0, 0}, {340, 150}, kOrangeButton, "", 60);
  RectTransform& rect = *button.GetEntity().GetComponent<RectTransform>();
  // Both anchors move to the top left corner, so the position that follows is measured from there:
  // 210 to the right and 480 down, as y points up.
  rect.anchorMin = rect.anchorMax = {0, 1};
  rect.anchoredPosition = {210, -480};
  // Relies on AddButton having made a child named "Face"; the icon, coin and amount are placed on
  // it.
  Entity& face = *button.GetEntity().FindChild("Face");
  AddPicture(AddRect(face, "Video", {0, 0.5f}, {62, 4}, {70, 70}).GetEntity(), PlayPicture());
  AddCoin(face, "Coin", {0, 0.5f}, {136, 4}, 64);
  // The text comes from the popup's own constant, so the label follows if the reward changes.
  Label(face, "Amount", {0, 0.5f}, {240, 4}, {170, 100}, fmt::format("+{}", PopupMainMenu::kVideoCash), 60);
  return button;
}

// `badge` is an output: the dot is built switched off and handed back for the popup to keep in
// notiImgObj.
Button& AddShopButton(Entity& menu, Entity*& badge) {
  Button& button = AddButton(menu, "ShopButton", {0, 0}, {300, 150}, kBlueButton, "SHOP", 72);
  RectTransform& rect = *button.GetEntity().GetComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {1, 1};
  rect.anchoredPosition = {-200, -480};
  Entity& dot = AddRect(button.GetEntity(), "Badge", {1, 1}, {-14, -14}, {76, 76}).GetEntity();
  AddDisc(dot, {Rgba(255, 90, 80), Rgba(210, 30, 40), kWhite, 0, 5}, 76);
  Label(dot, "Mark", {0.5f, 0.5f}, {0, 2}, {76, 76}, "!", 56);
  dot.SetActive(false);
  badge = &dot;
  return button;
}

// One skin's button: a tinted disc, its name, and the four looks.
MainMenuSkinButtonUI& AddSkinButton(Entity& panel, MainMenuSkinPanelUI& owner, int skin, const Vector2& position) {
  Entity& entity = AddRect(panel, fmt::format("Skin{}", skin), {0.5f, 0.5f}, position, {176, 196}).GetEntity();
  AddPanel(entity, {Rgba(70, 60, 140), Rgba(40, 32, 90), Rgba(255, 255, 255, 70), 30, 4});
  Button& button = entity.AddComponent<Button>();
  button.pressedTint = {0.82f, 0.82f, 0.82f, 1};
  Bind(button, owner, &MainMenuSkinPanelUI::InvokeSkinButtonAction, skin);
  // The darker second colour is 70% of the tint. Adding 0.3 to alpha alone keeps it opaque: 1 *
  // 0.7 + 0.3 = 1.
  AddDisc(AddRect(entity, "Figure", {0.5f, 1}, {0, -70}, {112, 112}).GetEntity(),
          {kSkinTints[skin], kSkinTints[skin] * 0.7f + Vector4(0, 0, 0, 0.3f), kWhite, 0, 5}, 112);
  Label(entity, "Name", {0.5f, 0}, {0, 32}, {170, 50}, std::string(SkinName(static_cast<Skin>(skin))), 28);

  MainMenuSkinButtonUI& ui = entity.AddComponent<MainMenuSkinButtonUI>();
  Entity& locked = AddStretched(entity, "Locked").GetEntity();
  AddPanel(locked, {Rgba(20, 16, 40, 200), Rgba(20, 16, 40, 220), Rgba(0, 0, 0, 0), 30});
  // Shows the same mission number that InitSkinStates compares with the player's level, so the
  // text and the unlock rule agree.
  Label(locked, "Mission", {0.5f, 0.5f}, {0, 20}, {170, 100}, fmt::format("WIN\n{}", SkinManager::GetLevelIndex(skin)),
        40);
  Entity& video = AddStretched(entity, "Video").GetEntity();
  Entity& videoBadge = AddRect(video, "Badge", {0.5f, 1}, {0, -70}, {96, 96}).GetEntity();
  AddDisc(videoBadge, {Rgba(255, 200, 70), Rgba(250, 130, 20), kWhite, 0, 5}, 96);
  AddPicture(AddRect(videoBadge, "Play", {0.5f, 0.5f}, {4, 0}, {52, 52}).GetEntity(), PlayPicture());
  Entity& owned = AddStretched(entity, "Owned").GetEntity();
  Entity& selected = AddStretched(entity, "Selected", -6).GetEntity();
  AddPanel(selected, {Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0), kGold, 34, 9});
  for (Entity* look : {&locked, &video, &owned, &selected}) {
    // The looks show over the button and must leave the touch to it.
    std::vector<Image*> images;
    look->GetComponentsInChildren(images, true);
    for (Image* image : images) image->raycastTarget = false;
    // All four start hidden because Setup only switches looks on; one left active here would show
    // whatever the skin's state.
    look->SetActive(false);
  }
  ui.lockedObj = &locked;
  ui.adObj = &video;
  ui.unlockedObj = &owned;
  ui.selectedObj = &selected;
  return ui;
}

MainMenuSkinPanelUI& AddSkinPanel(Entity& menu) {
  RectTransform& rect = AddRect(menu, "SkinPanel", {0.5f, 0}, {0, 590}, {1010, 470});
  Entity& panel = rect.GetEntity();
  // The backdrop takes no touches itself; the skin buttons on it do.
  AddPanel(panel, {Rgba(40, 30, 96, 215), Rgba(22, 16, 60, 215), Rgba(255, 255, 255, 60), 40, 4}).raycastTarget = false;
  MainMenuSkinPanelUI& owner = panel.AddComponent<MainMenuSkinPanelUI>();
  // Five skins above, four below, centred.
  for (int skin = 0; skin < kSkinCount; ++skin) {
    const int row = skin < 5 ? 0 : 1;
    const int column = row == 0 ? skin : skin - 5;
    // Subtracting the middle column centres each row: the upper one runs from -384 to 384 in steps
    // of 192, the lower one from -288 to 288. Skin 7 is column 2 below, so x = (2 - 1.5) * 192 =
    // 96.
    const float x = (column - (row == 0 ? 2.0f : 1.5f)) * 192;
    // Appended in skin order, since the panel uses a button's place in this list as its skin
    // number.
    owner.skinBtnUIs.emplace_back(&AddSkinButton(panel, owner, skin, {x, row == 0 ? 108.0f : -108.0f}));
  }
  return owner;
}

// ---- the shop ----

// The hand over an affordable buy button: an arrow pointing down at it.
Entity& AddHand(Entity& buy) {
  Entity& hand = AddRect(buy, "Hand", {0, 0.5f}, {-50, 0}, {80, 80}).GetEntity();
  hand.GetTransform().SetLocalEulerAngles({0, 0, 90});  // the arrow points right, at the button
  AddPicture(hand, DropPicture(), kGold);
  return hand;
}

void AddBoatButtons(Entity& buttons, PopupShop& popup, ShopVehicle& vehicle, int index) {
  Entity& group =
      AddRect(buttons, fmt::format("Boat{}", index), {0.5f, 0.5f}, kShopButtonSlots[index], {420, 130}).GetEntity();
  Label(group, "Title", {0.5f, 0.5f}, {0, 88}, {420, 60}, ShopManager::VehicleTitles[index], 40);
  // Select and Buy have the same place and size, so only one of them should be visible at a time;
  // the boat's display keeps a reference to each.
  Button& select = AddButton(group, "Select", {0, 0}, {300, 116}, kGreenButton, "SELECT", 54);
  Bind(select, popup, &PopupShop::SelectVehicle, index);
  vehicle.selectBtnObj = &select.GetEntity();
  // Leaving here keeps priceText, buyBtnObj, handIconObj and the popup's purchase rectangle unset
  // for this boat, so code that uses them has to allow for that.
  if (ShopManager::VehiclePrices[index] == 0) return;  // the free boat is never for sale
  Button& buy = AddButton(group, "Buy", {0, 0}, {300, 116}, kOrangeButton, "", 54);
  Bind(buy, popup, &PopupShop::TryBuyVehicle, index);
  buy.GetEntity().AddComponent<CanvasGroup>();
  Entity& face = *buy.GetEntity().FindChild("Face");
  AddCoin(face, "Coin", {0, 0.5f}, {60, 2}, 64);
  vehicle.priceText = &Label(face, "Price", {0, 0.5f}, {180, 2}, {190, 100}, "0", 54);
  vehicle.buyBtnObj = &buy.GetEntity();
  vehicle.handIconObj = &AddHand(buy.GetEntity());
  // Stored by boat index and not appended, so the boat without a buy button leaves its slot empty
  // and the others keep theirs.
  popup.purchaseBtnRects[index] = buy.GetEntity().GetComponent<RectTransform>();
}

}  // namespace

// ---- the boats ----

ShopVehicle& BuildShopVehicle(Entity& root, int vehicleIndex) {
  ShopVehicle& display = root.AddComponent<ShopVehicle>();
  display.vehicleIndex = vehicleIndex;
  Entity& anchor = ModelKit::AddChild(root, "Anchor");
  // The scale sits on the anchor and not on the root, so it enlarges or shrinks the boat and its
  // rider but not the buoys or the close-up camera.
  anchor.GetTransform().SetLocalScale(Vector3(MenuLayout::kBoatScale));
  display.positionTransf = &anchor;
  // A ring of buoys marks the boat's berth, empty until the boat is bought.
  ModelKit::MeshBuilder buoys("Berth");
  for (int k = 0; k < 10; ++k) {
    // Ten buoys at steps of 36 degrees on an ellipse 2.4 wide and 3.1 long from its centre: k = 0
    // lies at z = 3.1 and k = 5 at z = -3.1. The count is even, so the two colours still alternate
    // where the ring closes.
    const float a = 2 * Math::kPi * static_cast<float>(k) / 10;
    buoys.Add(Shapes::Sphere(0.16f, 10, 6), {2.4f * std::sin(a), 0.04f, 3.1f * std::cos(a)},
              ModelKit::Rgb(k % 2 == 0 ? 0xf04a3a : 0xf5f5f0));
  }
  ModelKit::AddMeshChild(root, "Berth", buoys.Build());
  Entity& boatRoot = ModelKit::AddChild(anchor, "Boat");
  BoatModel& boat = BuildBoatModel(boatRoot, vehicleIndex);
  display.movingTransf = boat.moving;
  // Nothing here adds an Animator to boatRoot, so it is fetched only after BuildBoatModel has run
  // on it.
  display.anim = boatRoot.GetComponent<Animator>();

  // The hero hangs from the driver's seat, so he moves with the boat without code of his own.
  Entity& driver = ModelKit::AddChild(*boat.driverSeat, "Hero");
  display.avatar = &AddPlayerAvatar(driver, BuildHeroModel(driver, Skin::Default), false);
  driver.GetComponent<Animator>()->Play("Sitting");

  Entity& camera = ModelKit::AddChild(root, "CloseUpCamera", MenuLayout::kCloseUpCamera);
  // The direction runs from the camera to the point it looks at, target minus position. Both are
  // local to the root, so the view stays right wherever the boat stands.
  camera.GetTransform().SetLocalRotation(Math::LookRotation(MenuLayout::kCloseUpLookAt - MenuLayout::kCloseUpCamera));
  camera.AddComponent<Camera>().fieldOfView = 50;
  // Off until the close-up is wanted; six boats each have such a camera, and active ones would
  // compete with the shop's.
  camera.SetActive(false);
  display.gameObjectsForCloseUpView.emplace_back(&camera);
  return display;
}

Animator& BuildMenuWater(Entity& root) {
  // The swell finds this child by the name "Surface", so the two strings must match. The Animator
  // sits on the root and moves only the child.
  Entity& surface = ModelKit::AddChild(root, "Surface", {0, -0.05f, 0});
  BuildWaterModel(surface, 160, 160, ModelKit::MakeWaterMaterial(ModelKit::Rgb(0x2f9fd0)));
  Animator& animator = root.AddComponent<Animator>();
  // A slow swell: the sea rises and falls a few centimetres under the boats.
  animator.AddState("Swell", [](Pose& pose, float t) {
    // 0.2 cycles a second makes one swell last 5 s: the offset is 0.06 at t = 1.25, back to 0 at
    // 2.5 and -0.06 at 3.75.
    pose.Move("Surface", {0, 0.06f * std::sin(2 * Math::kPi * 0.2f * t), 0});
  });
  animator.Play("Swell");
  return animator;
}

// ---- the popups ----

PopupMainMenu& BuildPopupMainMenu(Entity& canvas, MainMenuSkinPanelUI*& skinPanel, MainMenuScreenSizeFitter& fitter) {
  Entity& root = PopupRoot(canvas, "PopupMainMenu");
  PopupMainMenu& popup = root.AddComponent<PopupMainMenu>();
  Label(root, "LevelLabel", {0.5f, 1}, {0, -300}, {960, 170}, "LEVEL", 140);
  Button& cash = AddVideoCashButton(root);
  Bind(cash, popup, &PopupMainMenu::WatchAdFor300Cash);
  Entity* badge = nullptr;
  Button& shop = AddShopButton(root, badge);
  Bind(shop, popup, &PopupMainMenu::LoadShop);
  // The popup keeps the dot itself, so it can show or hide it without searching the tree.
  popup.notiImgObj = badge;
  skinPanel = &AddSkinPanel(root);
  Button& play = AddButton(root, "PlayButton", {0, 0}, {600, 190}, kGreenButton, "PLAY", 110);
  RectTransform& playRect = *play.GetEntity().GetComponent<RectTransform>();
  playRect.anchorMin = playRect.anchorMax = {0.5f, 0};
  playRect.anchoredPosition = {0, 220};
  Bind(play, popup, &PopupMainMenu::LoadGameplay);
  popup.mainButtons = {&play};  // Enter or a game controller's south button plays
  // Four of the fitter's rectangles come from this popup; the fifth, selectBuyBtnsRect, is set by
  // BuildPopupShop.
  fitter.skinPanelRect = skinPanel->GetEntity().GetComponent<RectTransform>();
  fitter.playBtnRect = &playRect;
  fitter.get300BtnRect = cash.GetEntity().GetComponent<RectTransform>();
  fitter.shopBtnRect = shop.GetEntity().GetComponent<RectTransform>();
  return popup;
}

PopupShop& BuildPopupShop(Entity& canvas, const std::array<ShopVehicle*, 6>& vehicles,
                          MainMenuScreenSizeFitter& fitter) {
  Entity& root = PopupRoot(canvas, "PopupShop");
  PopupShop& popup = root.AddComponent<PopupShop>();
  // The popup keeps only a pointer, which stays valid because the prefab is a static that outlives
  // the scene.
  popup.vehicleUnlockParticle = &VehicleUnlockParticlePrefab();
  Label(root, "Title", {0.5f, 1}, {0, -270}, {900, 140}, "BOATS", 110);
  Button& back = AddButton(root, "BackButton", {0, 0}, {240, 130}, kBlueButton, "BACK", 60);
  RectTransform& backRect = *back.GetEntity().GetComponent<RectTransform>();
  backRect.anchorMin = backRect.anchorMax = {0, 1};
  backRect.anchoredPosition = {160, -112};
  Bind(back, popup, &PopupShop::Back);
  popup.backButton = &back;  // Esc or Start
  RectTransform& buttons = AddStretched(root, "Buttons");
  // Scaling this group shrinks the boats' buttons and their spacing together: at 0.9 an offset of
  // 311 becomes 279.9. The title and the back button are outside it and keep their size.
  fitter.selectBuyBtnsRect = &buttons;
  // The position in the array picks the slot, title and price and is what the buttons pass to the
  // popup, so a missing boat is skipped without shifting the rest.
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i)
    if (vehicles[i] != nullptr) AddBoatButtons(buttons.GetEntity(), popup, *vehicles[i], i);
  return popup;
}

PopupVehicleSelection& BuildPopupVehicleSelection(Entity& canvas) {
  Entity& root = PopupRoot(canvas, "PopupVehicleSelection");
  PopupVehicleSelection& popup = root.AddComponent<PopupVehicleSelection>();
  popup.nameText = &Label(root, "Name", {0.5f, 1}, {0, -300}, {960, 150}, "", 100);
  Entity& buttons = AddStretched(root, "Buttons").GetEntity();
  // Back and Play share this parent, so the popup can switch both with one call while the boat's
  // name stays.
  popup.btnsObj = &buttons;
  Button& back = AddButton(buttons, "BackButton", {0, 0}, {240, 130}, kBlueButton, "BACK", 60);
  RectTransform& backRect = *back.GetEntity().GetComponent<RectTransform>();
  backRect.anchorMin = backRect.anchorMax = {0, 1};
  backRect.anchoredPosition = {160, -112};
  Bind(back, popup, &PopupVehicleSelection::Back);
  Button& play = AddButton(buttons, "PlayButton", {0, 0}, {600, 190}, kGreenButton, "PLAY", 110);
  RectTransform& playRect = *play.GetEntity().GetComponent<RectTransform>();
  playRect.anchorMin = playRect.anchorMax = {0.5f, 0};
  playRect.anchoredPosition = {0, 260};
  Bind(play, popup, &PopupVehicleSelection::LoadGameplay);
  popup.backButton = &back;
  popup.mainButtons = {&play};
  return popup;
}

const Prefab& VehicleUnlockParticlePrefab() {
  // Built on the first call and kept until the program ends; later calls return the same prefab.
  static const Prefab prefab("VehicleUnlockParticle", [](Entity& root) {
    PoolParticle& effect = root.AddComponent<PoolParticle>();
    // Longer than the stars last: they all start at time 0 and live at most 1.2 s, so none is cut
    // off at 1.5 s.
    effect.disappearTime = 1.5f;
    ParticleSystem& ps = ModelKit::AddChild(root, "Stars").AddComponent<ParticleSystem>();
    // Together with Stop this keeps a new instance silent until the effect is played.
    ps.playOnAwake = false;
    ps.Stop();
    ps.duration = 0.4f;
    ps.bursts = {{0, 80}};
    // Above the 80 stars of the single burst, so the limit drops none of them.
    ps.maxParticles = 100;
    ps.startLifetime = {0.7f, 1.2f};
    ps.startSpeed = {3, 6};
    ps.startSize = {0.4f, 0.8f};
    ps.startColor = {Rgba(255, 230, 90), Rgba(255, 160, 40)};
    ps.radius = 0.6f;
    ps.spreadAngle = 70;
    ps.gravity = {0, -6, 0};
    ps.endSize = 0.2f;
    effect.particleSystems.emplace_back(&ps);
  });
  return prefab;
}

}  // namespace hb
