/*
 * Builds the fixed watchers of a stage (security camera and machine gun) and their bullet in code,
 * from primitive shapes merged into coloured meshes, child entities, components and the links
 * between them. MakeSecurityPrefabs wraps each Build function in a callback that fills a root
 * entity. For both watchers, the Build function sets the root's layer and main component first,
 * adds the children, then hands their addresses to that component. Meshes of fixed size and the
 * cone materials are made on first use and shared by everything built later, so a change to one
 * shows everywhere. AddArcFOV and AddAlertMarker serve both watchers.
 */
#include "game/security/SecurityPrefabs.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "game/core/Layers.h"
#include "game/player/Projectile.h"
#include "game/prefabs/ModelKit.h"
#include "game/security/ArcFOV.h"
#include "game/security/GuardPrefab.h"
#include "game/security/MachineGun.h"
#include "game/security/SecurityCamera.h"

#include <cmath>

namespace hb {
namespace {

using ModelKit::MeshBuilder;
using ModelKit::Rgb;

// The watchers' palette: painted steel with hazard yellow.
const Vector4 kSteelDark = Rgb(0x3B424A);
const Vector4 kSteel = Rgb(0x5E6771);
const Vector4 kSteelLight = Rgb(0x8E969F);
const Vector4 kGunMetal = Rgb(0x2B3036);
const Vector4 kHazard = Rgb(0xE8B33A);
const Vector4 kCameraShell = Rgb(0xE6E9EC);
const Vector4 kCameraShade = Rgb(0xC3C9D0);
const Vector4 kLensGlass = Rgb(0x1D3552);
const Vector4 kOlive = Rgb(0x5B6B43);
const Vector4 kOliveDark = Rgb(0x46532F);
const Vector4 kAmmoBox = Rgb(0x7A6A3A);
const Vector4 kWarningRed{1.0f, 0.2f, 0.14f, 1};
// Sparks off a wall a bullet hits.
const Vector4 kBulletImpactColor{1.0f, 0.82f, 0.45f, 1};

// Round parts whose axis runs along +z (barrels, lenses): cylinders stand on
// y, and a pitch of 90 turns y onto z.
const Vector3 kAlongZ{90, 0, 0};

// Allocates a new material on every call; the two public cone functions each call it once and keep
// the result in a static. How strongly a cone tints the ground comes from the alpha of `color`.
std::shared_ptr<Material> MakeConeMaterial(const char* name, const Vector4& color) {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->shading = Shading::Unlit;
  material->color = color;
  material->transparent = true;
  material->doubleSided = true;
  return material;
}

// The static is filled on the first call and handed out by reference afterwards, so all markers
// draw one mesh. The bar spans y from -0.02 to 0.3 and the dot sits below it, centred on -0.14,
// which puts the marker's origin inside the mark rather than at its foot.
const std::shared_ptr<Mesh>& AlertMarkMesh() {
  static const std::shared_ptr<Mesh> mesh = MeshBuilder("AlertMark")
                                                .Add(Shapes::Box({0.1f, 0.32f, 0.1f}), {0, 0.14f, 0}, kWarningRed)
                                                .Add(Shapes::Sphere(0.065f, 8, 4), {0, -0.14f, 0}, kWarningRed)
                                                .Build();
  return mesh;
}

// ---- security camera ----

std::shared_ptr<Mesh> CameraMountMesh(float mountHeight) {
  // The mesh hangs from the head, so y = 0 is the head and the ground lies at -mountHeight. For a
  // height of 2.5 the pole is 2.3 long, centred on -1.35, and runs from -0.2 down to -2.5. The
  // lower limit of 0.05 keeps the length positive for mounts lower than 0.25.
  const float poleLength = std::max(mountHeight - 0.2f, 0.05f);
  // Not kept in a static like the other meshes, because its shape depends on the mount height;
  // each camera built gets its own copy.
  return MeshBuilder("CameraMount")
      .Add(Shapes::Cylinder(0.2f, 0.05f, 10), {0, -mountHeight + 0.025f, 0}, kSteelDark)
      .Add(Shapes::Cylinder(0.055f, poleLength, 10), {0, -0.2f - poleLength * 0.5f, 0}, kSteel)
      .Add(Shapes::Cylinder(0.062f, 0.09f, 10), {0, -mountHeight + 0.4f, 0}, kHazard)
      .Add(Shapes::Cylinder(0.062f, 0.09f, 10), {0, -mountHeight + 0.62f, 0}, kHazard)
      .Add(Shapes::Box({0.13f, 0.12f, 0.13f}), {0, -0.16f, 0}, kSteelDark)
      .Add(Shapes::Cylinder(0.09f, 0.05f, 10), {0, -0.085f, 0}, kSteelLight)
      .Build();
}

// The housing looks along +z: the lens tube ends at z = 0.36 and the glass at 0.375, so the glass
// stands slightly proud of the tube instead of being buried in it.
const std::shared_ptr<Mesh>& CameraHousingMesh() {
  static const std::shared_ptr<Mesh> mesh =
      MeshBuilder("CameraHousing")
          .Add(Shapes::Box({0.06f, 0.1f, 0.06f}), {0, -0.04f, 0}, kSteelDark)
          .Add(Shapes::Box({0.26f, 0.22f, 0.46f}), {0, 0.07f, 0.08f}, kCameraShell)
          .Add(Shapes::Box({0.32f, 0.03f, 0.56f}), {0, 0.195f, 0.12f}, kCameraShade)
          .Add(Shapes::Box({0.22f, 0.18f, 0.04f}), {0, 0.07f, -0.17f}, kSteelLight)
          .Add(Shapes::Cylinder(0.085f, 0.06f, 12), {0, 0.06f, 0.33f}, kGunMetal, kAlongZ)
          .Add(Shapes::Cylinder(0.066f, 0.02f, 12), {0, 0.06f, 0.365f}, kLensGlass, kAlongZ)
          .Build();
  return mesh;
}

// Used twice: as the camera's lamp and as the machine gun's eye.
const std::shared_ptr<Mesh>& LedMesh() {
  static const std::shared_ptr<Mesh> mesh =
      MeshBuilder("Led").Add(Shapes::Sphere(0.024f, 8, 4), Vector3(0), kWarningRed).Build();
  return mesh;
}

// ---- machine gun ----

const std::shared_ptr<Mesh>& GunBaseMesh() {
  // The parts are stacked from the ground up with small overlaps so that no gaps show: plinth 0 to
  // 0.18, hazard band to 0.225, post 0.21 to 0.79, plate to 0.855. The plate ends just under the
  // 0.86 at which BuildMachineGun sets the turning top, so a change of height here has to be
  // matched there.
  static const std::shared_ptr<Mesh> mesh =
      MeshBuilder("GunBase")
          .Add(ModelKit::Frustum(0.42f, 0.34f, 0.18f, 8), {0, 0.09f, 0}, kSteelDark)
          .Add(ModelKit::Frustum(0.345f, 0.33f, 0.05f, 8), {0, 0.2f, 0}, kHazard)
          .Add(Shapes::Cylinder(0.11f, 0.58f, 10), {0, 0.5f, 0}, kSteel)
          .Add(Shapes::Cylinder(0.2f, 0.07f, 12), {0, 0.82f, 0}, kSteelDark)
          .Build();
  return mesh;
}

const std::shared_ptr<Mesh>& GunTopMesh() {
  static const std::shared_ptr<Mesh> mesh =
      MeshBuilder("GunTop")
          .Add(Shapes::Box({0.46f, 0.3f, 0.5f}), {0, 0.18f, -0.02f}, kOlive)
          .Add(Shapes::Box({0.4f, 0.05f, 0.42f}), {0, 0.355f, -0.04f}, kOliveDark)
          .Add(Shapes::Box({0.34f, 0.22f, 0.08f}), {0, 0.18f, 0.25f}, kOliveDark)
          .Add(Shapes::Box({0.16f, 0.2f, 0.28f}), {-0.32f, 0.14f, -0.04f}, kAmmoBox)
          .Add(Shapes::Box({0.17f, 0.03f, 0.29f}), {-0.32f, 0.2f, -0.04f}, kSteelDark)
          .Add(Shapes::Box({0.12f, 0.08f, 0.1f}), {0.12f, 0.42f, 0.08f}, kGunMetal)
          .Add(Shapes::Cylinder(0.12f, 0.14f, 10), {0, 0.18f, 0.33f}, kSteelDark, kAlongZ)
          .Build();
  return mesh;
}

// Three barrels around the spin axis, like a small rotary gun.
const std::shared_ptr<Mesh>& GunBarrelsMesh() {
  // The spin axis is the mesh's own z axis and the barrels start at z = 0, so turning the entity
  // about z spins them in place. They sit 120 degrees apart at 0.055 from the axis; the one at 210
  // degrees, for instance, lies at about (-0.048, -0.028).
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder builder("GunBarrels");
    for (float degrees : {90.0f, 210.0f, 330.0f}) {
      const float a = degrees * Math::kDeg2Rad;
      builder.Add(Shapes::Cylinder(0.035f, 0.62f, 8), {0.055f * std::cos(a), 0.055f * std::sin(a), 0.31f}, kGunMetal,
                  kAlongZ);
    }
    builder.Add(Shapes::Cylinder(0.1f, 0.03f, 10), {0, 0, 0.2f}, kSteelDark, kAlongZ)
        .Add(Shapes::Cylinder(0.1f, 0.03f, 10), {0, 0, 0.46f}, kSteelDark, kAlongZ)
        .Add(Shapes::Cylinder(0.095f, 0.05f, 10), {0, 0, 0.6f}, kSteelDark, kAlongZ);
    return builder.Build();
  }();
  return mesh;
}

// The poses address the child by the name "Barrels", which has to match the child BuildMachineGun
// adds under "Top", where this animator lives.
void AddGunAnimations(Animator& animator) {
  animator.AddState("Idle", [](Pose&, float) {});
  // The barrels spin and kick back a little with every round.
  animator.AddState("Fire", [](Pose& pose, float t) {
    // The angle wraps at 360 so that it stays small however long the gun fires: t = 0.5 gives 450
    // degrees, which becomes 90.
    pose.Rotate("Barrels", {0, 0, std::fmod(t * 900.0f, 360.0f)});
    // The bracket runs between 0 and 1, so the barrels slide between their rest position and 0.02
    // behind it, and never ahead of it.
    pose.Move("Barrels", {0, 0, -0.02f * (0.5f + 0.5f * std::sin(t * 60.0f))});
  });
}

// An emitter on a new child, played only when asked (pooled effects and
// guns play theirs); `eulerDegrees` turns its up, the way particles head.
ParticleSystem& AddEmitter(Entity& parent, const char* name, const Vector3& eulerDegrees = Vector3(0)) {
  ParticleSystem& ps = ModelKit::AddChild(parent, name, Vector3(0), eulerDegrees).AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  return ps;
}

// Muzzle effects stream along the muzzle's forward while the gun fires.
ParticleSystem& AddMuzzleFlash(Entity& muzzle) {
  // The limit of 32 particles leaves ample room: 45 a second living at most 0.09 seconds makes
  // about four alive at a time.
  ParticleSystem& ps = AddEmitter(muzzle, "MuzzleFlash", kAlongZ);
  ps.looping = true;
  ps.emissionRate = 45;
  ps.maxParticles = 32;
  ps.startLifetime = {0.05f, 0.09f};
  ps.startSpeed = {2, 4};
  ps.startSize = {0.14f, 0.24f};
  ps.startColor = {{1, 0.92f, 0.5f, 1}, {1, 0.55f, 0.15f, 1}};
  ps.spreadAngle = 16;
  ps.endSize = 0.4f;
  return ps;
}

ParticleSystem& AddMuzzleSmoke(Entity& muzzle) {
  ParticleSystem& ps = AddEmitter(muzzle, "MuzzleSmoke", kAlongZ);
  ps.looping = true;
  ps.emissionRate = 10;
  ps.maxParticles = 24;
  ps.startLifetime = {0.4f, 0.7f};
  ps.startSpeed = {0.3f, 0.8f};
  ps.startSize = {0.1f, 0.16f};
  ps.startColor = {{0.75f, 0.75f, 0.75f, 0.35f}, {0.5f, 0.5f, 0.52f, 0.3f}};
  ps.spreadAngle = 40;
  // The vector points up, so the smoke rises while it drifts away from the muzzle.
  ps.gravity = {0, 0.6f, 0};
  ps.endSize = 2.5f;
  return ps;
}

Entity& AddAimingLaser(Entity& muzzle) {
  Entity& laser = ModelKit::AddChild(muzzle, "Laser");
  LineRenderer& line = laser.AddComponent<LineRenderer>();
  // The line's points are in the muzzle's space, so the beam follows the turning top without being
  // updated. As built it is one unit long, straight ahead, and stays hidden until its object is
  // activated through the gun's aimingLaserObj.
  line.useWorldSpace = false;
  line.width = 0.035f;
  line.color = {1, 0.18f, 0.12f, 0.85f};
  line.positions = {Vector3(0), Vector3(0, 0, 1)};
  laser.SetActive(false);
  return laser;
}

// ---- bullet ----

const std::shared_ptr<Mesh>& TracerMesh() {
  // The streak is centred 0.08 behind the root's origin, so it trails the point where BuildBullet
  // puts the trigger sphere.
  static const std::shared_ptr<Mesh> mesh =
      MeshBuilder("Tracer")
          .Add(Shapes::Capsule(0.045f, 0.34f, 6, 4), {0, 0, -0.08f}, {1, 0.88f, 0.5f, 1}, kAlongZ)
          .Build();
  return mesh;
}

const std::shared_ptr<Mesh>& TracerGlowMesh() {
  static const std::shared_ptr<Mesh> mesh =
      MeshBuilder("TracerGlow").Add(Shapes::Sphere(0.14f, 8, 4), Vector3(0), {1, 0.6f, 0.2f, 0.35f}).Build();
  return mesh;
}

}  // namespace

// One material serves all the green cones, and likewise for the red; altering the returned object
// recolours all of them at once.
const std::shared_ptr<Material>& ViewConeGreenMaterial() {
  static const std::shared_ptr<Material> material = MakeConeMaterial("ViewConeGreen", {0.35f, 1.0f, 0.45f, 0.3f});
  return material;
}

const std::shared_ptr<Material>& ViewConeRedMaterial() {
  static const std::shared_ptr<Material> material = MakeConeMaterial("ViewConeRed", {1.0f, 0.16f, 0.12f, 0.5f});
  return material;
}

ArcFOV& AddArcFOV(Entity& parent, SecurityAgent* agent, const Vector3& localPosition, const ViewConeTuning& tuning) {
  // With the default tuning the fan lies 0.07 - 1.4 = -1.33 below the holder, and a holder 1.4
  // above the ground therefore draws it at 0.07. The renderer starts without a mesh and with the
  // green look. Both new entities take the layer the parent has at this moment, so give the parent
  // its layer first.
  Entity& holder = ModelKit::AddChild(parent, "FOV", localPosition);
  holder.SetLayer(parent.Layer());
  // The fan's vertices are in the cone's space; drawing them from a lowered
  // child moves the picture down to the floor without changing its shape.
  Entity& fan = ModelKit::AddChild(holder, "Fan", {0, tuning.fanHeight - kViewConeHeight, 0});
  fan.SetLayer(parent.Layer());
  MeshRenderer& renderer = fan.AddComponent<MeshRenderer>(nullptr, ViewConeGreenMaterial());
  ArcFOV& fov = holder.AddComponent<ArcFOV>();
  fov.securityAgent = agent;
  fov.meshRenderer = &renderer;
  fov.matGreen = ViewConeGreenMaterial();
  fov.matRed = ViewConeRedMaterial();
  fov.meshResolution = tuning.meshResolution;
  fov.edgeResolveIterations = tuning.edgeResolveIterations;
  fov.edgeDstThreshold = tuning.edgeDstThreshold;
  fov.maskCutawayDst = tuning.maskCutawayDst;
  return fov;
}

Entity& AddAlertMarker(Entity& parent, const Vector3& localPosition) {
  Entity& marker =
      ModelKit::AddMeshChild(parent, "Alert", AlertMarkMesh(), localPosition, Vector3(0), ModelKit::GlowMaterial());
  marker.SetActive(false);
  return marker;
}

SecurityCamera& BuildSecurityCamera(Entity& root, const SecurityCameraTuning& tuning) {
  root.SetLayer(Layers::Enemy);
  SecurityCamera& camera = root.AddComponent<SecurityCamera>();
  ModelKit::AddMeshChild(root, "Mount", CameraMountMesh(tuning.mountHeight));

  Entity& head = ModelKit::AddChild(root, "Head");
  Entity& housing = ModelKit::AddMeshChild(head, "Housing", CameraHousingMesh(), Vector3(0), {tuning.tilt, 0, 0});
  ModelKit::AddMeshChild(housing, "Led", LedMesh(), {0.09f, 0.14f, 0.3f}, Vector3(0), ModelKit::GlowMaterial());
  // The head is mountHeight above the ground, so the cone goes 1.4 - 2.5 = -1.1 below it with the
  // default mount. It hangs from the head and not from the housing: it turns with the sweep but
  // does not take on the housing's tilt, which would tip it out of the level.
  ArcFOV& fov = AddArcFOV(head, &camera, {0, kViewConeHeight - tuning.mountHeight, 0}, tuning.cone);

  camera.rotatingTransf = &head;
  camera.fovTransf = &fov.GetEntity();
  // Parented to the root, so the mark stays put while the head turns beneath it.
  camera.alertObj = &AddAlertMarker(root, {0, 0.6f, 0});
  camera.rotationSpeed = tuning.rotationSpeed;
  camera.rotationSpeedAlert = tuning.rotationSpeedAlert;
  return camera;
}

Projectile& BuildBullet(Entity& root, const BulletTuning& tuning, const Prefab* obstacleHitReg) {
  root.SetLayer(Layers::Projectile);
  ModelKit::AddRenderer(root, TracerMesh(), ModelKit::GlowMaterial());
  ModelKit::AddMeshChild(root, "Glow", TracerGlowMesh(), Vector3(0), Vector3(0), ModelKit::GlowBlendMaterial());
  SphereCollider& trigger = root.AddComponent<SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = tuning.radius;
  Rigidbody& body = root.AddComponent<Rigidbody>();
  // Kinematic and without gravity, the body is not pushed about by the physics. The continuous
  // collision matters at this speed: at 18 units a second and 60 steps a second a bullet moves 0.3
  // per step, more than the 0.2 its trigger measures across, and could otherwise skip a thin
  // obstacle.
  body.isKinematic = true;
  body.useGravity = false;
  body.continuousCollision = true;
  Projectile& projectile = root.AddComponent<Projectile>();
  projectile.speed = tuning.speed;
  projectile.maxDistance = tuning.maxDistance;
  projectile.obstacleHitReg = obstacleHitReg;
  return projectile;
}

MachineGun& BuildMachineGun(Entity& root, const MachineGunTuning& tuning, const Prefab* bullet) {
  root.SetLayer(Layers::Enemy);
  MachineGun& gun = root.AddComponent<MachineGun>();
  BoxCollider& body = root.AddComponent<BoxCollider>();
  // Centred at half its height, the box stands on the ground and reaches up to 1.2. It belongs to
  // the root, so it does not turn with the top.
  body.center = {0, 0.6f, 0};
  body.size = {0.8f, 1.2f, 0.8f};
  ModelKit::AddMeshChild(root, "Base", GunBaseMesh());

  // Used both to raise the top and to place the cone, which ends up at 1.4 - 0.86 = 0.54 above the
  // top's origin; changing the value keeps the cone at its proper height.
  const float topHeight = 0.86f;
  Entity& top = ModelKit::AddMeshChild(root, "Top", GunTopMesh(), {0, topHeight, 0});
  ModelKit::AddMeshChild(top, "Barrels", GunBarrelsMesh(), {0, 0.18f, 0.33f});
  ModelKit::AddMeshChild(top, "Eye", LedMesh(), {0.12f, 0.42f, 0.135f}, Vector3(0), ModelKit::GlowMaterial());
  Animator& anim = top.AddComponent<Animator>();
  AddGunAnimations(anim);
  anim.Play("Idle");

  // Measured from the top, the barrels begin at z = 0.33 and end near 0.95, so the muzzle sits
  // just in front of them. It shares their height of 0.18, which makes 1.04 above the ground.
  Entity& muzzle = ModelKit::AddChild(top, "Muzzle", {0, 0.18f, 0.98f});
  ParticleSystem& flash = AddMuzzleFlash(muzzle);
  ParticleSystem& smoke = AddMuzzleSmoke(muzzle);
  Entity& laser = AddAimingLaser(muzzle);
  // The result is not kept: the link runs from the cone to the gun, through the agent pointer
  // given here.
  AddArcFOV(top, &gun, {0, kViewConeHeight - topHeight, 0}, tuning.cone);

  gun.anim = &anim;
  gun.rotatingTopTransf = &top;
  gun.bulletStartTransf = &muzzle;
  gun.rotationSpeed = tuning.rotationSpeed;
  gun.rotationSpeedAlert = tuning.rotationSpeedAlert;
  gun.attackSpeed = tuning.attackSpeed;
  gun.bullet = bullet;
  gun.firingPSs = {&flash, &smoke};
  gun.aimingLaserObj = &laser;
  gun.alertObj = &AddAlertMarker(root, {0, 1.9f, 0});
  return gun;
}

// The order counts: the bullet's callback captures the impact prefab's address and the gun's
// captures the bullet's, so each must exist before its user. The prefabs live on the heap, so
// these raw pointers stay valid when the struct is moved, but not once it is destroyed. The tuning
// is captured by copy, and later changes to the caller's values do not reach the prefabs.
SecurityPrefabs MakeSecurityPrefabs(const SecurityTuning& tuning) {
  SecurityPrefabs prefabs;
  prefabs.bulletImpact = MakeHitRegPrefab("BulletImpact", kBulletImpactColor);
  const Prefab* impact = prefabs.bulletImpact.get();
  prefabs.bullet = std::make_unique<Prefab>(
      "Bullet", [bullet = tuning.bullet, impact](Entity& root) { BuildBullet(root, bullet, impact); });
  const Prefab* bullet = prefabs.bullet.get();
  prefabs.machineGun = std::make_unique<Prefab>(
      "MachineGun", [gun = tuning.machineGun, bullet](Entity& root) { BuildMachineGun(root, gun, bullet); });
  prefabs.securityCamera = std::make_unique<Prefab>(
      "SecurityCamera", [camera = tuning.camera](Entity& root) { BuildSecurityCamera(root, camera); });
  return prefabs;
}

}  // namespace hb
