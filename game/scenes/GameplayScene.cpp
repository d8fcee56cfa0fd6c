/*
 * Assembles the gameplay scene in code: services, light, water, level, hero, security, game
 * manager and interface. BuildGameplayScene creates the parts in order and joins them through
 * plain pointers and references, so a part has to exist before whatever refers to it. Prefabs and
 * stages are borrowed from the GameContent, which must outlive the scene. AddInterface comes last
 * because it connects the game manager and the hero to the buttons and popups.
 */
#include "game/scenes/GameplayScene.h"

#include "engine/core/DeveloperMode.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/merchant/GameplayScreenSizeFitter.h"
#include "game/merchant/MerchantPopup.h"
#include "game/merchant/MidLevelShopManager.h"
#include "game/merchant/PopupMidLevelShop.h"
#include "game/player/AttackBuilder.h"
#include "game/player/HeroBuilder.h"
#include "game/player/MoneyDropGenerator.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerPickupController.h"
#include "game/player/PurchaseDisplays.h"
#include "game/popups/FirstStepHints.h"
#include "game/popups/LossPausePopups.h"
#include "game/popups/PopupLoss.h"
#include "game/popups/PopupPause.h"
#include "game/popups/PopupPrefabs.h"
#include "game/popups/PopupVictory.h"
#include "game/popups/StageResultUI.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LoadingPanel.h"
#include "game/security/SecurityManager.h"
#include "game/services/FPSManager.h"
#include "game/services/ServicesEntity.h"
#include "game/ui/CashUI.h"
#include "game/ui/FadingSceneTransition.h"
#include "game/ui/FlyingResourceGenerator.h"
#include "game/ui/NoticeBanner.h"
#include "game/ui/PopupKit.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"

#include <cmath>

namespace hb {

namespace {

using namespace PopupKit;

Entity& Child(Entity& parent, const char* name) { return parent.GetScene().CreateEntity(name, &parent); }

void AddLight(Scene& scene, const LightTuning& tuning) {
  Entity& entity = scene.CreateEntity("Light");
  entity.GetTransform().SetLocalEulerAngles(tuning.eulers);
  DirectionalLight& light = entity.AddComponent<DirectionalLight>();
  light.color = tuning.color;
  light.intensity = tuning.intensity;
  light.ambientColor = tuning.ambientColor;
}

MeshRenderer& AddWater(Scene& scene, const char* name, const WaterTuning& tuning) {
  Entity& entity = scene.CreateEntity(name);
  entity.GetTransform().SetLocalPosition(tuning.center);
  // Rounding up keeps cells no larger than cellSize: a width of 10 with cells of 4 gives 3
  // columns. At least one cell remains for very small sizes; cellSize itself must be above zero.
  const int columns = std::max(1, static_cast<int>(std::ceil(tuning.width / tuning.cellSize)));
  const int rows = std::max(1, static_cast<int>(std::ceil(tuning.length / tuning.cellSize)));
  auto mesh = std::make_shared<Mesh>(Shapes::Plane(tuning.width, tuning.length, columns, rows));
  mesh->name = name;
  // The mission's water replaces the material when the level is built.
  return entity.AddComponent<MeshRenderer>(std::move(mesh), nullptr);
}

}  // namespace

// Sets up everything in the level manager except the two water renderers, which the caller assigns
// afterwards.
LevelManager& BuildLevelManager(Scene& scene, const GameContent& content) {
  Entity& entity = scene.CreateEntity(GameplayPaths::kLevelManager);
  LevelManager& level = entity.AddComponent<LevelManager>();
  Entity& environment = Child(entity, "Environment");
  NavMeshSurface& nms = environment.AddComponent<NavMeshSurface>();
  nms.settings = content.tuning.navigation;
  // The surface sits on Environment and collects from its children, so what is placed under the
  // three sibling holders below stays out of the navigation mesh.
  nms.collectObjects = NavMeshSurface::CollectObjects::Children;
  level.library = content.stages.get();
  level.environmentTransf = &environment;
  level.securityTransf = &Child(entity, "Security");
  level.patrolPointsTransf = &Child(entity, "PatrolPoints");
  level.worldspaceTransf = &Child(entity, "Worldspace");
  level.nms = &nms;
  // The prefabs here and below are borrowed with get(); the content remains their owner.
  level.blockagePrefab = content.blockagePrefab.get();
  level.levelSwordObj = content.swordPickupPrefab.get();
  // Copied in order, because the position in each list is the vehicle index.
  for (const std::unique_ptr<Prefab>& prefab : content.vehiclePrefabs) level.vehiclePrefabs.push_back(prefab.get());
  for (const std::unique_ptr<Prefab>& prefab : content.endGameVehiclePrefabs)
    level.endGameVehiclePrefabs.push_back(prefab.get());
  level.stageCamera = content.tuning.stageCamera;
  return level;
}

namespace {

Player& AddHero(Scene& scene, const GameContent& content) {
  Entity& entity = scene.CreateEntity(GameplayPaths::kPlayer);
  // The attack controller is built on the finished Player, so this has to come first.
  Player& player = BuildHero(entity, content.tuning.hero);
  BuildAttackController(player, content.tuning.attack, content.throwingProjectilePrefab.get());
  // The level is seen through the first stage's camera, which glides from
  // stage to stage; the hero's own rig camera stays off.
  if (Camera* rigCamera = entity.GetComponentInChildren<Camera>(true)) rigCamera->SetEnabled(false);
  return player;
}

void AddMoneyDrops(Scene& scene, const MoneyDropTuning& tuning) {
  MoneyDropGenerator& drops = AddMoneyDropGenerator(scene.CreateEntity("MoneyDrops"));
  drops.initialVelocity = tuning.initialVelocity;
  drops.gravitationalPull = tuning.gravitationalPull;
  drops.waitTime = tuning.waitTime;
  drops.playerPull = tuning.playerPull;
  drops.moneyParticleCount = tuning.moneyParticleCount;
  drops.intervalBetweenParticles = tuning.intervalBetweenParticles;
  drops.dropAngles = tuning.dropAngles;
  drops.dropY = tuning.dropY;
  drops.textY = tuning.textY;
}

// Two white bars on a dark rounded square.
Button& AddPauseButton(Entity& hud) {
  Entity& entity = AddRect(hud, "PauseButton", {0, 1}, {110, -110}, {132, 132}).GetEntity();
  AddPanel(entity, {Rgba(60, 50, 120, 200), Rgba(30, 22, 70, 200), Rgba(255, 255, 255, 160), 30, 4});
  Button& button = entity.AddComponent<Button>();
  for (const float x : {-20.0f, 20.0f}) {
    Image& bar =
        AddRect(entity, x < 0 ? "BarL" : "BarR", {0.5f, 0.5f}, {x, 0}, {22, 64}).GetEntity().AddComponent<Image>();
    bar.color = {1, 1, 1, 0.95f};
    // The bars lie on top of the button; without this they could catch the press meant for it.
    bar.raycastTarget = false;
  }
  return button;
}

// One canvas; its children draw in order, so each layer covers the ones
// before it: the joystick, the HUD, the stage result banner, the popups, the
// cash counter (readable over the popups), flying coins, the loading panel,
// the fade and the notices about the saved game (readable over everything).
void AddInterface(Scene& scene, GameManager& game, Player& hero, const GameContent& content) {
  // Much of the order below is drawing order, so moving a Build call that takes the canvas changes
  // what covers what.
  const GameplayTuning& tuning = content.tuning;
  Entity& canvas = scene.CreateEntity(GameplayPaths::kCanvas);
  canvas.AddComponent<Canvas>();
  BuildJoystick(canvas, tuning.joystick, DeveloperMode::keysEnabled);

  Entity& hud = AddStretched(canvas, "HUD").GetEntity();
  Entity& label = AddRect(hud, "MissionLabel", {0.5f, 1}, {0, -260}, {960, 170}).GetEntity();
  game.stageText = &AddLabel(label, "Mission", 120, kWhite, 8);
  label.AddComponent<CanvasGroup>();
  // The label starts hidden; its text goes to the game manager, and the CanvasGroup lets the text
  // fade as a whole.
  label.SetActive(false);
  Button& pause = AddPauseButton(hud);
  // The listener outlives this function, so it captures a pointer to the component and not the
  // local reference.
  GameManager* owner = &game;
  pause.onClick.AddListener([owner] { owner->PauseGame(); });
  // Hiding this one entity takes the label, the pause button and the other HUD controls away
  // together.
  game.hideInEndgameObjs.emplace_back(&hud);
  // Stays null when the hero has no attack controller, and the popup manager then gets no main
  // button.
  Button* ranged = nullptr;
  if (PlayerAttackController* attack = hero.GetComponent<PlayerAttackController>()) {
    ranged = BuildRangedAttackButton(hud, *attack).GetComponent<Button>();
    BuildWeaponAmmoUI(hud, *attack);
  }
  // The drop button and its key are set up together, and both are skipped for a hero without a
  // pickup controller.
  if (PlayerPickupController* pickup = hero.PickupController()) {
    BuildDropButton(hud, *pickup);
    // On a desktop, Space sets a carried wall down as the button does.
    pickup->dropKeyEnabled = true;
  }
  BuildPlayerSkillUIPanel(hud, *content.playerSkillUIPrefab);

  BuildFirstStepHints(canvas);
  game.stageResultUI = &BuildStageResultUI(canvas);
  PopupManager& manager = scene.CreateEntity("PopupManager").AddComponent<PopupManager>();
  // With no popup up, Esc, Start and the window losing the focus pause the
  // game; Enter and a game controller's south button throw.
  manager.backButton = &pause;
  manager.mainButton = ranged;
  manager.popups.emplace_back(&BuildPopupLoss(canvas));
  manager.popups.emplace_back(&BuildPopupPause(canvas));
  // The victory popup's counter is built after it, so it stays readable over the popups.
  PopupVictory& victory = BuildPopupVictory(canvas, nullptr);
  // The victory popup receives the pause button's entity, not the Button component.
  victory.pauseBtnObj = &pause.GetEntity();
  manager.popups.emplace_back(&victory);
  // Built without a cash counter, as the counter has to come after the popups in drawing order;
  // the pointer is filled in below.
  PopupMidLevelShop& merchant = BuildPopupMidLevelShop(canvas, nullptr);
  manager.popups.emplace_back(&merchant);
  // One counter serves the game manager, the victory popup and the shop, so all three show the
  // same display.
  CashUI& cash = BuildCashUI(canvas);
  game.cashUI = &cash;
  victory.cashUI = &cash;
  merchant.cashUI = &cash;
  Entity& shopEntity = scene.CreateEntity("MidLevelShopManager");
  // The manager lives on an entity outside the canvas and holds the goods on offer, while the
  // popup above is what the player sees.
  MidLevelShopManager& shop = shopEntity.AddComponent<MidLevelShopManager>();
  shop.shopSkills = AuthoredShopSkills();
  shop.shopWeapons = AuthoredShopWeapons();
  // The lookup is by name and its result is used unchecked, so the shop popup must keep a child
  // called "SizeControl".
  shopEntity.AddComponent<GameplayScreenSizeFitter>().midLevelShopSizeControlRect =
      merchant.GetEntity().FindChild("SizeControl")->GetComponent<RectTransform>();
  BuildFlyingResourceGenerator(canvas);

  // BuildLoadingPanel hands back the progress bar through this variable, so it is read only after
  // the call.
  Image* fill = nullptr;
  game.loadingPanel = &BuildLoadingPanel(canvas, fill);
  game.loadingProgressFill = fill;
  game.fadingSceneTransition = &BuildFadingSceneTransition(canvas);
  AddNoticeBanner(canvas);
}

}  // namespace

// Fills an empty scene. The steps pass references along: the level needs the water, and the
// interface needs the game manager and the hero.
void BuildGameplayScene(Scene& scene, const GameContent& content, const SceneModes& modes) {
  const GameplayTuning& tuning = content.tuning;
  BuildServicesEntity(scene);
  BuildFPSManager(scene);
  scene.CreateEntity("PlayerDataManager").AddComponent<PlayerDataManager>().saveInterval = tuning.flow.saveInterval;
  SoundManager::Create(scene);

  AddLight(scene, tuning.light);
  // The tuning must hold two water entries; at() throws if one is absent instead of reading past
  // the end.
  MeshRenderer& water0 = AddWater(scene, "Water0", tuning.water.at(0));
  MeshRenderer& water1 = AddWater(scene, "Water1", tuning.water.at(1));
  LevelManager& level = BuildLevelManager(scene, content);
  // Connected here because BuildLevelManager takes no water and leaves both pointers unset.
  level.waterMR0 = &water0;
  level.waterMR1 = &water1;
  Player& hero = AddHero(scene, content);
  AddMoneyDrops(scene, tuning.moneyDrop);
  Entity& securityEntity = scene.CreateEntity("SecurityManager");
  SecurityManager& security = securityEntity.AddComponent<SecurityManager>();
  // Projectiles get a holder of their own under the security manager, apart from the level's
  // entities.
  security.projectileParentTransf = &Child(securityEntity, "Projectiles");
  security.playerHitReg = content.playerHitReg.get();
  security.guardHitReg = content.guardHitReg.get();
  // Plain pointers again: the content keeps ownership of the three watcher prefabs. The guard
  // comes from its own field, the other two from the security set.
  security.watcherPrefabs = {.machineGun = content.security.machineGun.get(),
                             .guard = content.guardPrefab.get(),
                             .securityCamera = content.security.securityCamera.get()};

  Entity& gameEntity = scene.CreateEntity(GameplayPaths::kGameManager);
  GameManager& game = gameEntity.AddComponent<GameManager>();
  // Of the scene modes, recording is the one applied here; it goes straight to the game manager.
  game.isInRecordingMode = modes.recording;
  game.labelShowTime = tuning.flow.labelShowTime;
  game.labelFadeTime = tuning.flow.labelFadeTime;
  // An end-of-mission group the level builder places; nothing shows it.
  Entity& dancePack = scene.CreateEntity("EndgameDancePack");
  dancePack.SetActive(false);
  game.endgameDancePack = &dancePack;

  // Runs once the hero has its attack controller, since the throw button and the ammo display are
  // built from it.
  AddInterface(scene, game, hero, content);
}

}  // namespace hb
