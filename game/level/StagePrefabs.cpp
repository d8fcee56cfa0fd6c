/*
 * Builds the entity trees of stages, bridges, movable walls and the girl from template data,
 * adding components, colliders, navigation markers and visuals below a root the caller supplies.
 * BuildStageSetup calls BuildEnvironment, which works piece by piece through the file-local Add
 * helpers, then collects the platforms that made and adds the enemy sets. Many solid pieces are
 * scaled boxes, where the entity's scale carries the size and a unit collider fills it; doors,
 * movable walls and pickups stay unscaled and size their colliders instead. Setup components keep
 * references to the children created along the way, often by index, so creation order matters.
 */
#include "game/level/StagePrefabs.h"

#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/core/Layers.h"
#include "game/level/Bridge.h"
#include "game/level/Door.h"
#include "game/level/EnvironmentSetup.h"
#include "game/level/MoveableObject.h"
#include "game/level/Platform.h"
#include "game/level/RotatingObject.h"
#include "game/level/SecuritySets.h"
#include "game/level/StageLibrary.h"
#include "game/level/StageModels.h"
#include "game/level/StageNavigation.h"
#include "game/level/StageSetup.h"
#include "game/level/StageSurfaces.h"
#include "game/level/StageVisuals.h"
#include "game/level/TreeSetup.h"
#include "game/prefabs/GirlModel.h"
#include "game/prefabs/MerchantModel.h"
#include "game/prefabs/ModelKit.h"

#include <fmt/format.h>

namespace hb {

namespace {

// Height of a bush's trigger volume and of the pickup triggers.
constexpr float kBushHeight = 1.2f;
constexpr Vector3 kPickupTriggerSize{1.0f, 1.8f, 1.0f};
// Metres from the merchant's trigger back to his figure; he faces his marker's +z, the path.
constexpr float kMerchantStandBack = 0.9f;
constexpr Vector3 kGirlTriggerSize{0.8f, 1.6f, 0.8f};
// Thickness of the bridge deck under its top (y = 0).
constexpr float kDeckThickness = 0.5f;

Entity& Child(Entity& parent, std::string name) { return parent.GetScene().CreateEntity(std::move(name), &parent); }

// The pose is local to the parent, so below a scaled parent the offset is stretched too.
Entity& Child(Entity& parent, std::string name, const Vector3& position, float yaw = 0) {
  Entity& child = Child(parent, std::move(name));
  child.GetTransform().SetLocalPosition(position);
  if (yaw != 0) child.GetTransform().SetLocalEulerAngles({0, yaw, 0});
  return child;
}

// An entity whose own scale is the box: a unit collider and marker fill it.
Entity& ScaledBox(Entity& parent, std::string name, const Vector3& center, const Vector3& size) {
  Entity& box = Child(parent, std::move(name), center);
  box.GetTransform().SetLocalScale(size);
  return box;
}

// Centre and size are in the entity's local space: on a ScaledBox a size of {1, 1, 1} covers the
// whole box, on an unscaled entity the values are world units.
BoxCollider& AddBoxCollider(Entity& entity, const Vector3& center, const Vector3& size, bool isTrigger) {
  BoxCollider& collider = entity.AddComponent<BoxCollider>();
  collider.center = center;
  collider.size = size;
  collider.isTrigger = isTrigger;
  return collider;
}

void AddNavSource(Entity& entity, NavMeshSource::Kind kind) { entity.AddComponent<NavMeshSource>().kind = kind; }

// ---- physics and navigation of the pieces ----

void AddPlatformCollider(Entity& platform) {
  // Shared by the stage platforms and the bridge deck, so both count as ground and as walkable
  // surface.
  platform.SetLayer(Layers::Ground);
  AddBoxCollider(platform, {0, 0, 0}, {1, 1, 1}, false);
  AddNavSource(platform, NavMeshSource::Kind::Walkable);
}

// A solid wall that blocks walking, sight and bullets; carved out of the mesh when `carve`.
void AddWallCollider(Entity& wall, bool carve) {
  wall.SetLayer(Layers::Obstacle);
  wall.SetTag("Obstacle");
  AddBoxCollider(wall, {0, 0, 0}, {1, 1, 1}, false);
  if (carve) AddNavSource(wall, NavMeshSource::Kind::Obstacle);
}

void AddBushTrigger(Entity& bush) {
  bush.SetLayer(Layers::Bush);
  bush.SetTag("Bush");
  AddBoxCollider(bush, {0, 0, 0}, {1, 1, 1}, true);
}

Collider& AddPickupTrigger(Entity& entity, const char* tag, const Vector3& size, int layer = Layers::Pickup) {
  entity.SetLayer(layer);
  entity.SetTag(tag);
  return AddBoxCollider(entity, {0, size.y * 0.5f, 0}, size, true);
}

// ---- the pieces ----

// A generated wall (border or tree wall) placed under `parent`, whose own
// placement is `parentPosition` and `parentScale` (axis-aligned).
void AddGeneratedWall(Entity& parent, const BoxData& box, const Vector3& parentPosition, const Vector3& parentScale,
                      bool carve) {
  // Undoes the parent's placement, because the child inherits its scale and position. For a
  // platform at x = 10 with width 20, a wall centred at x = 20.5 and 1 wide gets local x 0.525 and
  // scale 0.05, which come out as 20.5 and 1 again. The parent's scale must be non-zero on every
  // axis.
  Entity& wall = ScaledBox(parent, box.name, (box.center - parentPosition) / parentScale, box.size / parentScale);
  AddWallCollider(wall, carve);
}

Entity& AddPlatform(Entity& group, const PlatformData& data, size_t index, const StageModels& models) {
  // Keep this box equal to PlatformNavBox, which describes the same platform when a mesh is built
  // without a scene.
  const Vector3 position{data.rect.x, -kPlatformThickness * 0.5f, data.rect.z};
  const Vector3 scale{data.rect.width, kPlatformThickness, data.rect.length};
  Entity& entity = ScaledBox(group, fmt::format("Platform{}", index), position, scale);
  entity.AddComponent<Platform>();
  AddPlatformCollider(entity);
  AddPlatformVisual(entity, models);
  // The border walls stand outside the platform, where no guard walks.
  for (const BoxData& wall : data.borderColliders) AddGeneratedWall(entity, wall, position, scale, false);
  return entity;
}

Entity& AddWall(Entity& group, const WallData& data, size_t index, const StageModels& models) {
  // The same box as WallNavBox: centred at half height, so the wall stands on y = 0.
  Entity& entity = ScaledBox(group, fmt::format("Wall{}", index), {data.rect.x, data.height * 0.5f, data.rect.z},
                             {data.rect.width, data.height, data.rect.length});
  entity.AddComponent<Wall>();
  AddWallCollider(entity, true);
  AddWallVisual(entity, models);
  return entity;
}

void AddDoor(Entity& group, const DoorData& data, size_t index, const StageModels& models) {
  Entity& entity = Child(group, fmt::format("Door{}", index), data.position, data.yaw);
  entity.SetLayer(Layers::Obstacle);
  entity.SetTag("Obstacle");
  // The origin is the middle of the panel's bottom edge, hence the collider raised by half its
  // height. No NavMeshSource is added, so the mesh runs on through the doorway although the door
  // is on the Obstacle layer.
  AddBoxCollider(entity, {0, data.size.y * 0.5f, 0}, data.size, false);
  Rigidbody& body = entity.AddComponent<Rigidbody>();
  body.mass = data.mass;
  Door& door = entity.AddComponent<Door>();
  door.rb = &body;
  door.centerOfMass = data.centerOfMass;
  // The hinge's world anchor is in template coordinates; the level builder
  // shifts it with the stage.
  const Quaternion toLocal = glm::inverse(Math::FromEuler({0, data.yaw, 0}));
  HingeJoint& hinge = entity.AddComponent<HingeJoint>();
  // The template gives the hinge in stage coordinates, the joint wants it in the panel's own
  // space. With yaw 90, a panel at {5, 0, 0} and a hinge at {5, 0, 1}, the offset {0, 0, 1}
  // becomes {-1, 0, 0}, the panel's side edge.
  hinge.anchor = toLocal * (data.hingeAnchor - data.position);
  // The axis is only rotated, not moved, and must have a length above zero because normalizing
  // divides by it.
  hinge.axis = toLocal * glm::normalize(data.hingeAxis);
  hinge.autoConfigureConnectedAnchor = false;
  hinge.connectedAnchor = data.hingeAnchor;
  hinge.useLimits = true;
  hinge.limits = JointLimits{data.limitMin, data.limitMax};
  AddDoorVisual(entity, data.size, models);
}

void AddRotatingObject(Entity& group, const RotatingObjectData& data, size_t index, const StageModels& models) {
  Entity& entity = Child(group, fmt::format("RotatingObject{}", index), data.position);
  // Set apart from Child, which takes a yaw only, while a decoration may be tilted about all three
  // axes.
  entity.GetTransform().SetLocalEulerAngles(data.eulers);
  RotatingObject& rotating = entity.AddComponent<RotatingObject>();
  rotating.axis = data.axis;
  rotating.clockwise = data.clockwise;
  rotating.rotationSpeed = data.rotationSpeed;
  AddRotatingObjectVisual(entity, data, models);
}

Entity& AddMarker(Entity& parent, const char* name, const MarkerData& marker) {
  return Child(parent, name, marker.position, marker.yaw);
}

void AddTrees(Entity& root, EnvironmentSetup& setup, const TreeSetupData& data, int treeMeshIndex,
              const StageModels& models) {
  Entity& entity = Child(root, "Trees");
  TreeSetup& trees = entity.AddComponent<TreeSetup>();
  trees.minD = data.minD;
  trees.platformBorder = data.platformBorder;
  trees.treeMeshIndex = treeMeshIndex;
  for (const TreeData& tree : data.trees) {
    // Single trees get no collider here; the generated boxes below block the way for the whole
    // tree line.
    Entity& treeEntity = Child(entity, tree.name, {tree.x, 0, tree.z});
    AddTreeVisual(treeEntity, tree.mesh, models);
    trees.treeObjs.emplace_back(&treeEntity);
  }
  // The Trees entity keeps its parent's origin and scale, so 0 and 1 pass the boxes through
  // unchanged. They are carved, unlike the border walls, since the tree line runs inside the
  // platform's edge and would otherwise stay walkable.
  for (const BoxData& wall : data.colliders) AddGeneratedWall(entity, wall, {0, 0, 0}, {1, 1, 1}, true);
  setup.treeSetup = &trees;
}

}  // namespace

void BuildMoveableWall(Entity& root, const MoveableWallData& wall, const StageModels& models) {
  // The height comes from posY; position.y is ignored here, just as in MoveableWallNavBox.
  root.GetTransform().SetLocalPosition({wall.position.x, wall.posY, wall.position.z});
  root.GetTransform().SetLocalEulerAngles({0, wall.yaw, 0});
  root.SetTag("MoveableWall");
  root.SetLayer(Layers::Obstacle);
  MoveableObject& object = root.AddComponent<MoveableObject>();
  object.holdingPosition = wall.holdingPosition;
  object.holdingEulers = wall.holdingEulers;
  object.posY = wall.posY;
  // The size goes into the collider and not into the root's scale, so the hint child is not
  // stretched.
  object.collider = &AddBoxCollider(root, {0, wall.size.y * 0.5f, 0}, wall.size, false);
  // Carved while it stands where it was placed when the level's mesh is built.
  NavMeshSource& source = root.AddComponent<NavMeshSource>();
  source.kind = NavMeshSource::Kind::Obstacle;
  // AddNavSource leaves the marker's box at its defaults, which suits scaled boxes. This root is
  // unscaled, so the box is given outright: a wall 2 high is centred at 1 and spans 0 to 2 above
  // the root.
  source.center = {0, wall.size.y * 0.5f, 0};
  source.size = wall.size;
  AddMoveableWallVisual(root, wall.size, models);
  // Half a unit above the wall's top, so a wall 2 high has its hint at 2.5.
  Entity& hint = Child(root, "Hint", {0, wall.size.y + 0.5f, 0});
  AddHintEffect(hint);
  object.hintParticleObj = &hint;
}

void BuildGirl(Entity& root, const GirlData& girl) {
  root.GetTransform().SetLocalPosition({girl.position.x, girl.posY, girl.position.z});
  root.GetTransform().SetLocalEulerAngles({0, girl.yaw, 0});
  MoveableObject& object = root.AddComponent<MoveableObject>();
  object.holdingPosition = girl.holdingPosition;
  object.holdingEulers = girl.holdingEulers;
  object.posY = girl.posY;
  // Overrides the helper's Pickup layer with Default, leaving the tag to identify her. No
  // NavMeshSource is added, so unlike a movable wall she cuts no hole in the mesh.
  object.collider = &AddPickupTrigger(root, "Girl", kGirlTriggerSize, Layers::Default);
  Entity& help = Child(root, "HelpMe", {0, 2.2f, 0});
  AddHintEffect(help);
  object.helpMeParticleObj = &help;
  // Her figure: sitting tied where she waits, lying in the hero's arms while
  // carried (the pickup controller plays "Tied" and "Carried" on it).
  Entity& figure = Child(root, "Figure");
  // The model has to be built before AnimatorOf can take the animator from the figure.
  BuildGirlModel(figure);
  object.girlAnim = &ModelKit::AnimatorOf(figure);
}

void BuildEnvironment(Entity& root, const StageTemplate& stage, const StageModels& models) {
  const EnvironmentData& env = stage.environment;
  EnvironmentSetup& setup = root.AddComponent<EnvironmentSetup>();
  setup.treeMeshIndex = env.treeMeshIndex;

  // The group entities keep the default pose, so positions given to their children are still
  // template coordinates relative to the root.
  Entity& platforms = Child(root, "Platforms");
  for (size_t i = 0; i < env.platforms.size(); ++i) {
    Entity& platform = AddPlatform(platforms, env.platforms[i], i, models);
    // An index outside the list matches no platform and leaves platformTransf unset.
    if (static_cast<int>(i) == stage.startPlatformIndex) setup.platformTransf = &platform;
  }
  Entity& floors = Child(root, "Floors");
  for (size_t i = 0; i < env.floors.size(); ++i) {
    const GroundRect& r = env.floors[i].rect;
    // A thin inlay just above the platform top; it only shows.
    Entity& floor = ScaledBox(floors, fmt::format("Floor{}", i), {r.x, 0.01f, r.z}, {r.width, 0.02f, r.length});
    floor.AddComponent<Floor>();
    AddFloorVisual(floor, models);
  }
  Entity& walls = Child(root, "Walls");
  for (size_t i = 0; i < env.walls.size(); ++i) AddWall(walls, env.walls[i], i, models);
  Entity& bushes = Child(root, "Bushes");
  bushes.AddComponent<BushesSetup>();
  for (size_t i = 0; i < env.bushes.size(); ++i) {
    const GroundRect& r = env.bushes[i].rect;
    // The origin lies at half height, as the bush mesh expects, so trigger and leaves both span y
    // = 0 to 1.2.
    Entity& bush =
        ScaledBox(bushes, fmt::format("Bush{}", i), {r.x, kBushHeight * 0.5f, r.z}, {r.width, kBushHeight, r.length});
    AddBushTrigger(bush);
    AddBushVisual(bush, models);
  }
  Entity& moveables = Child(root, "MoveableWalls");
  for (size_t i = 0; i < env.moveableWalls.size(); ++i)
    BuildMoveableWall(Child(moveables, fmt::format("MoveableWall{}", i)), env.moveableWalls[i], models);
  Entity& doors = Child(root, "Doors");
  for (size_t i = 0; i < env.doors.size(); ++i) AddDoor(doors, env.doors[i], i, models);
  Entity& decorations = Child(root, "Decorations");
  for (size_t i = 0; i < env.rotatingObjects.size(); ++i)
    AddRotatingObject(decorations, env.rotatingObjects[i], i, models);

  AddEndVisual(AddMarker(root, "End", env.end), models);
  // The girl, merchant and skin model are optional: when one is absent no entity is made for it.
  if (env.girl) BuildGirl(Child(root, "Girl"), *env.girl);
  if (env.merchant) {
    // The figure's offset below is local and turns with the marker: at x = 4 with yaw 90 he faces
    // +x and stands at x = 3.1.
    Entity& merchant = AddMarker(root, "Merchant", *env.merchant);
    AddPickupTrigger(merchant, "Merchant", kPickupTriggerSize);
    // He stands just behind the trigger, so the hero stops at his stall.
    BuildMerchantModel(Child(merchant, "Figure", {0, 0, -kMerchantStandBack}));
  }
  if (env.skinModel) AddPickupTrigger(AddMarker(root, "SkinModel", *env.skinModel), "SkinModel", kPickupTriggerSize);
  Entity& weapons = Child(root, "WeaponPlacements");
  // Bare points without collider or visual, kept in template order.
  for (size_t i = 0; i < env.weaponPlacements.size(); ++i)
    setup.weaponPlacementTransfs.emplace_back(
        &Child(weapons, fmt::format("WeaponPlacement{}", i), env.weaponPlacements[i]));
  Entity& cam = Child(root, "StageCam", env.stageCam.position);
  cam.GetTransform().SetLocalEulerAngles(env.stageCam.eulers);
  AddStageCamera(cam);
  setup.stageCam = &cam;
  AddTrees(root, setup, env.treeSetup, env.treeMeshIndex, models);
}

void BuildStageSetup(Entity& root, const StageAsset& asset) {
  const StageTemplate& stage = asset.Data();
  StageSetup& setup = root.AddComponent<StageSetup>();
  // A plain pointer, so the asset must outlive any use of it through this component.
  setup.asset = &asset;
  setup.startPlatformIndex = stage.startPlatformIndex;
  setup.endPlatformIndex = stage.endPlatformIndex;

  Entity& environment = Child(root, "Environment");
  BuildEnvironment(environment, stage, asset.Models());
  setup.environmentTransf = &environment;
  std::vector<Platform*> platforms;
  // StageSetup looks its platforms up by index, and both indices count in template order. The
  // search must therefore yield the platforms in the order BuildEnvironment created them;
  // regrouping or reordering them there would change which one is the start or the end.
  environment.GetComponentsInChildren(platforms, true);
  for (Platform* platform : platforms) setup.platforms.emplace_back(platform);

  Entity& guards = Child(root, "GuardSets");
  const std::vector<const GuardSetData*> guardSets = stage.Sets<GuardSetData>();
  for (size_t s = 0; s < guardSets.size(); ++s) {
    const GuardSetData& data = *guardSets[s];
    Entity& entity = Child(guards, fmt::format("GuardSet{}", s), data.position);
    GuardSet& set = entity.AddComponent<GuardSet>();
    // Counts within one kind only, so a guard set and a machine gun set can both have index 0.
    set.SetIndex = static_cast<int>(s);
    // The guard starts on the first patrol point, or on the set's own origin when the route is
    // empty.
    set.guard = &Child(entity, "Guard",
                       data.patrolPoints.empty() ? Vector3(0) : data.patrolPoints.front().localPosition, data.guardYaw);
    for (size_t i = 0; i < data.patrolPoints.size(); ++i) {
      const PatrolPointData& p = data.patrolPoints[i];
      // Padding to two digits keeps the names in route order when sorted as text, up to index 99:
      // Point07 comes before Point12.
      Entity& pointEntity =
          Child(entity, i < 10 ? fmt::format("Point0{}", i) : fmt::format("Point{}", i), p.localPosition);
      PatrolPoint& point = pointEntity.AddComponent<PatrolPoint>();
      point.CopySettings(p);
      set.patrolPoints.emplace_back(&point);
      // A flagged point overrides the first one as the guard's place; with several flagged, the
      // last wins. Only the position changes, the facing remains guardYaw.
      if (p.isSpawnPoint) set.guard->GetTransform().SetLocalPosition(p.localPosition);
    }
    setup.guardSets.emplace_back(&set);
  }
  Entity& guns = Child(root, "MachineGunSets");
  const std::vector<const MachineGunSetData*> gunSets = stage.Sets<MachineGunSetData>();
  for (size_t i = 0; i < gunSets.size(); ++i) {
    const MachineGunSetData& data = *gunSets[i];
    Entity& entity = Child(guns, fmt::format("MachineGunSet{}", i), data.position);
    MachineGunSet& set = entity.AddComponent<MachineGunSet>();
    set.angle1 = data.angle1;
    set.angle2 = data.angle2;
    set.clockwiseFirst = data.clockwiseFirst;
    set.SetIndex = static_cast<int>(i);
    // The set itself has no yaw, so its angles are stage headings. The gun rests midway between
    // them: 30 and 90 give 60.
    set.machineGun = &Child(entity, "MachineGun", {0, 0, 0}, data.StartingRotation());
    setup.machineGunSets.emplace_back(&set);
  }
  Entity& cameras = Child(root, "SecurityCameras");
  const std::vector<const SecurityCameraData*> cameraSets = stage.Sets<SecurityCameraData>();
  for (size_t i = 0; i < cameraSets.size(); ++i) {
    const SecurityCameraData& data = *cameraSets[i];
    // Here the heading turns the set, which makes the sweep angles relative to it: with heading
    // 90, a range of -45 to 45 covers stage yaws 45 to 135.
    Entity& entity = Child(cameras, fmt::format("SecurityCamera{}", i), data.position, data.heading);
    entity.GetTransform().SetLocalScale(data.localScale);
    SecurityCameraSet& set = entity.AddComponent<SecurityCameraSet>();
    set.angle1 = data.angle1;
    set.angle2 = data.angle2;
    set.clockwiseFirst = data.clockwiseFirst;
    set.rotationSpeed = data.rotationSpeed;
    set.rotationSpeedAlert = data.rotationSpeedAlert;
    set.SetIndex = static_cast<int>(i);
    // Left at the identity pose, the camera looks along the set's heading and takes its scale from
    // the set.
    set.securityCamera = &Child(entity, "SecurityCamera");
    setup.securityCameras.emplace_back(&set);
  }
}

void BuildBridge(Entity& root, const BridgeTemplate& data, const StageModels& models) {
  Bridge& bridge = root.AddComponent<Bridge>();
  bridge.expandAmount = data.expandAmount;
  bridge.scaleX = data.width;
  // Sunk by half its thickness, so the deck spans y = -0.5 to 0 and its top is level with the
  // platforms.
  Entity& deck = ScaledBox(root, "Deck", {0, -kDeckThickness * 0.5f, 0}, {data.width, kDeckThickness, data.length});
  AddPlatformCollider(deck);
  // The rails hang on the unscaled root and not on the deck, so their bridge-local boxes need no
  // conversion. They are not carved out of the mesh.
  for (const BoxData& rail : data.sideColliders) AddGeneratedWall(root, rail, {0, 0, 0}, {1, 1, 1}, false);
  Entity& trigger = ScaledBox(root, data.trigger.name, data.trigger.center, data.trigger.size);
  AddBoxCollider(trigger, {0, 0, 0}, {1, 1, 1}, true);
  bridge.colliderTrigger = &trigger;
  const auto addEndWall = [&](const std::optional<BoxData>& wall, Ref<Entity>& slot) {
    // A template without this end wall leaves the bridge's slot empty.
    if (!wall) return;
    Entity& entity = ScaledBox(root, wall->name, wall->center, wall->size);
    AddWallCollider(entity, false);
    // Starts switched off, so the end is open at first; the slot keeps the reference through which
    // the wall can be switched on.
    entity.SetActive(false);
    slot = &entity;
  };
  addEndWall(data.colliderS, bridge.colliderS);
  addEndWall(data.colliderN, bridge.colliderN);
  AddBridgeVisual(root, data, models);
}

}  // namespace hb
