/*
 * Assembles the hero's weapons and their controls in code: the thrown projectile's prefab, the
 * attack controller with its range ring, hand models and sword trails, and the two round buttons
 * for throwing and dropping. The builders create entities, copy tuning values into components and
 * store references in the controllers, which drive them afterwards. Ring, weapon models and
 * buttons all start hidden. The hero and its figure must exist before BuildAttackController, and
 * the controllers before their buttons.
 */
#include "game/player/AttackBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Layers.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerPickupController.h"
#include "game/player/ShopWeapon.h"
#include "game/player/ThrowingProjectile.h"
#include "game/player/TrajectoryTrail.h"
#include "game/prefabs/HeroModel.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/WeaponModels.h"
#include "game/ui/PopupKit.h"

#include <string>
#include <string_view>
#include <utility>

namespace hb {
namespace {

constexpr float kHudButtonDiameter = 230;
constexpr Vector2 kRangedAttackButtonPosition{-200, 330};

// The ribbon behind a sword: unlit, blended by its vertex colours, seen from both sides.
const std::shared_ptr<Material>& SwordTrailMaterial() {
  // Made on first use and shared by every sword trail, so a change to this material shows on all
  // of them.
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>();
    m->name = "SwordTrail";
    m->shading = Shading::Unlit;
    m->transparent = true;
    m->doubleSided = true;
    return m;
  }();
  return material;
}

// A thin flat ring lying on the ground, kRangeRingRadius across at scale 1,
// with its own material: the controller colours it.
MeshRenderer& AddRangeRing(Entity& hero, const Vector4& color) {
  const float radius = PlayerAttackController::kRangeRingRadius;
  // The mesh is built once and shared, which works because its radius is a constant; the material
  // below is made anew for each ring, so colouring one leaves the others alone.
  static const std::shared_ptr<Mesh> mesh =
      ModelKit::MeshBuilder("RangeRing")
          .Add(ModelKit::Torus(radius, radius - 0.12f, 0.01f, 48), Vector3(0), Vector4(1))
          .Build();
  auto material = std::make_shared<Material>();
  material->name = "RangeRing";
  material->shading = Shading::Unlit;
  material->transparent = true;
  material->color = color;
  // Raised 0.03 above the feet so that the ring does not lie in the same plane as the ground and
  // flicker.
  Entity& ring = ModelKit::AddMeshChild(hero, "RangeRing", mesh, {0, 0.03f, 0}, Vector3(0), material);
  ring.SetActive(false);
  return *ring.GetComponent<MeshRenderer>();
}

// One hidden model per weapon index under `parent`, named after the weapon.
std::vector<Ref<Entity>> AddWeaponModels(Entity& parent) {
  std::vector<Ref<Entity>> models;
  // A model's position in the returned vector is its weapon index, so the order of
  // kThrowWeaponNames must match the indices used by BuildThrowWeaponModel and the shop.
  for (size_t i = 0; i < kThrowWeaponNames.size(); ++i) {
    Entity& model = ModelKit::AddChild(parent, kThrowWeaponNames[i]);
    BuildThrowWeaponModel(model, static_cast<int>(i));
    model.SetActive(false);
    models.emplace_back(&model);
  }
  return models;
}

// A dark round button at the bottom right of an interface canvas, in the
// style of the hero's controls; a press on it is the interface's, not the joystick's.
Button& AddRoundHudButton(Entity& canvas, const char* name, const Vector2& position) {
  Entity& root = ModelKit::AddChild(canvas, name);
  RectTransform& rect = root.AddComponent<RectTransform>();
  // Anchored to the bottom right corner, so a negative x moves the button left into the canvas and
  // a positive y moves it up.
  rect.SetAnchor({1, 0});
  rect.anchoredPosition = position;
  rect.sizeDelta = Vector2(kHudButtonDiameter);
  Image& disc = root.AddComponent<Image>();
  disc.color = Rgba(20, 24, 36, 170);
  // Headless runs without an interface system draw a plain colour.
  disc.SetTexture(PopupKit::DiscPicture());
  Button& button = root.AddComponent<Button>();
  button.targetGraphic = &disc;
  return button;
}

}  // namespace

std::unique_ptr<Prefab> MakeThrowingProjectilePrefab(const ThrowingProjectileTuning& tuning) {
  // The tuning is captured by value because the prefab keeps this builder and may run it after the
  // caller's tuning is gone.
  return std::make_unique<Prefab>("ThrowingProjectile", [tuning](Entity& root) {
    root.SetLayer(Layers::Projectile);
    ThrowingProjectile& projectile = root.AddComponent<ThrowingProjectile>();
    projectile.speed = tuning.speed;
    Entity& models = ModelKit::AddChild(root, "Models");
    projectile.meshObjs = AddWeaponModels(models);
    // Blades turn end over end; the shuriken spins flat.
    Animator& animator = root.AddComponent<Animator>();
    // The paths must match the entities made above: the "Models" child and, under it, one child
    // per weapon name. Renaming either side alone would leave the spin without its part.
    std::vector<std::pair<std::string, Vector3>> spins;  // part path, turn per second
    for (const char* name : kThrowWeaponNames)
      spins.emplace_back(std::string("Models/") + name, std::string_view(name) == "Shuriken"
                                                            ? Vector3(0, tuning.spinSpeed, 0)
                                                            : Vector3(tuning.spinSpeed, 0, 0));
    // The angle is worked out from the state's time rather than added up frame by frame: at 900
    // degrees per second, t = 0.5 gives 450 degrees, a turn and a quarter. The list is copied into
    // the state, which outlives this builder call.
    animator.AddState("Fly", [spins](Pose& pose, float t) {
      for (const auto& [part, turn] : spins) pose.Rotate(part, turn * t);
    });
    animator.Play("Fly");
  });
}

TrajectoryTrail& AddSwordTrail(Entity& sword, Entity& hilt, Entity& tip, const AttackTuning& tuning) {
  TrajectoryTrail& trail = sword.AddComponent<TrajectoryTrail>();
  trail.material = SwordTrailMaterial();
  trail.lifeTime = tuning.swordTrailLifeTime;
  trail.colors = tuning.swordTrailColors;
  trail.minVertexDistance = tuning.swordTrailMinVertexDistance;
  // The ribbon is spanned between these two entities, so they have to move with the blade.
  trail.endPoint0 = &hilt;
  trail.endPoint1 = &tip;
  trail.SetEmit(false);
  return trail;
}

PlayerAttackController& BuildAttackController(Player& hero, const AttackTuning& tuning,
                                              const Prefab* projectilePrefab) {
  Entity& root = hero.GetEntity();
  PlayerAttackController& attack = root.AddComponent<PlayerAttackController>();
  // Copied once, here, so the hero's animator and facing node must already be set when this is
  // called; a later change on the hero does not reach the controller.
  attack.playerAnim = hero.anim;
  attack.playerRotTransf = hero.rotTransf;
  attack.slashRange = tuning.slashRange;
  attack.throwRange = tuning.throwRange;
  attack.attackAngle = tuning.attackAngle;
  attack.attackSpeed = tuning.attackSpeed;
  attack.slashHeight = tuning.slashHeight;
  attack.attackBlockMask = tuning.attackBlockMask;
  attack.hasSword = tuning.hasSword;
  attack.UsingGun = tuning.usingGun;
  attack.inRangeColor = tuning.inRangeColor;
  attack.outOfRangeColor = tuning.outOfRangeColor;
  attack.throwingProjectilePrefab = projectilePrefab;
  attack.shopWeapons = AuthoredShopWeapons();
  attack.rangeSpriteRend = &AddRangeRing(root, tuning.outOfRangeColor);

  // Without a figure the controller is still returned with its ranges, shop weapons and ring; only
  // the parts that hang on the figure are left out, namely the throw point, the hand models and
  // the sword trails.
  HeroModel* model = root.GetComponentInChildren<HeroModel>(true);
  if (model == nullptr) {
    Log::Warning("BuildAttackController: '{}' has no hero figure, so no weapon shows in its hand", root.Path());
    return attack;
  }
  if (Entity* hand = model->throwPoint.Get()) {
    // The same entity serves as the start of a throw and the parent of the hand models, so a
    // weapon leaves from where it was seen held.
    attack.throwingProjectileStartTransf = hand;
    attack.handThrowWeaponObjs = AddWeaponModels(*hand);
  }
  // Each look has its own hand sword, so each gets its own trail; a look lacking the sword or
  // either end of the blade is skipped.
  for (const HeroModel::Look& look : model->looks)
    if (look.handWeapon && look.trailBase && look.trailTip)
      AddSwordTrail(*look.handWeapon, *look.trailBase, *look.trailTip, tuning);
  return attack;
}

Entity& BuildRangedAttackButton(Entity& canvas, PlayerAttackController& attack) {
  Button& button = AddRoundHudButton(canvas, "RangedAttackButton", kRangedAttackButtonPosition);
  Entity& root = button.GetEntity();
  // The listener holds a Ref instead of a plain reference and tests it at each press, so a press
  // without a controller does nothing.
  Ref<PlayerAttackController> target(&attack);
  button.onClick.AddListener([target] {
    if (target) target->Throw();
  });

  Entity& fill = ModelKit::AddChild(root, "Fill");
  RectTransform& fillRect = fill.AddComponent<RectTransform>();
  // Anchors at opposite corners stretch the fill with the button, so it follows the button's size.
  fillRect.anchorMin = {0, 0};
  fillRect.anchorMax = {1, 1};
  Image& fillImage = fill.AddComponent<Image>();
  fillImage.type = ImageType::Filled;
  fillImage.fillMethod = FillMethod::Radial360;
  fillImage.color = Rgba(255, 214, 94, 230);
  // The fill and the icon lie over the disc. Neither takes presses, so that these reach the disc,
  // the button's target graphic.
  fillImage.raycastTarget = false;
  fillImage.SetTexture(
      PopupKit::Picture("attack.fill", 192, [] { return MakeCircleTexture(192, Vector4(0), 14, Vector4(1)); }));

  // The held weapon's picture, set when it is bought.
  Entity& iconEntity = ModelKit::AddChild(root, "Icon");
  RectTransform& iconRect = iconEntity.AddComponent<RectTransform>();
  iconRect.sizeDelta = Vector2(kHudButtonDiameter * 0.68f);
  Image& icon = iconEntity.AddComponent<Image>();
  icon.raycastTarget = false;

  // The controller receives all three parts before the button is hidden, because it is the one
  // that shows the button, turns the fill and sets the picture later.
  attack.rangedAttackBtnObj = &root;
  attack.rangedAttackBtnFillImg = &fillImage;
  attack.rangedAttackBtnIconImg = &icon;
  root.SetActive(false);
  return root;
}

// The offset adds one button diameter and a gap of 40, so the centres are 230 + 40 = 270 apart and
// this button sits at (-200, 600) from the corner. Like the ranged button it is handed to its
// controller and then hidden.
Entity& BuildDropButton(Entity& canvas, PlayerPickupController& pickup) {
  // Above the ranged attack button, which a carrying hero has no use for.
  Button& button =
      AddRoundHudButton(canvas, "DropButton", kRangedAttackButtonPosition + Vector2(0, kHudButtonDiameter + 40));
  Ref<PlayerPickupController> target(&pickup);
  button.onClick.AddListener([target] {
    if (target) target->DropMoveableObject();
  });
  RectTransform& icon =
      PopupKit::AddRect(button.GetEntity(), "Icon", {0.5f, 0.5f}, {0, 0}, Vector2(kHudButtonDiameter * 0.62f));
  PopupKit::AddPicture(icon.GetEntity(), PopupKit::DropPicture());
  pickup.dropBtnObj = &button.GetEntity();
  button.GetEntity().SetActive(false);
  return button.GetEntity();
}

}  // namespace hb
