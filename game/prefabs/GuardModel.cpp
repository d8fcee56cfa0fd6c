/*
 * Makes the guard's meshes, builds one guard out of them and registers its animations. The meshes
 * are made once, on first use, and shared by every guard; BuildGuardModel puts the rig, the gun
 * and the hidden flash on an entity. The animations keep no state of their own: each turns the
 * time since its start into part turns and moves. They find parts by path, so a part's name in the
 * builder and its path constant have to change together.
 */
#include "game/prefabs/GuardModel.h"

#include "engine/render/Shapes.h"
#include "game/prefabs/FigureMotion.h"
#include "game/prefabs/ModelKit.h"

#include <cmath>

namespace hb {
namespace {

using namespace ModelKit;
using FigureMotion::Hands;

constexpr FigureProportions kGuardBuild{};
constexpr float kGuardScale = 1.08f;  // a head taller than the hero at a glance
// The last two steps are the names BuildGuardModel gives the gun and its flash; renaming either
// there without changing this leaves the shot without its flash.
constexpr const char* kFlash = "Rig/Body/ArmR/HandWeapon/Gun/Flash";
// The flash rests hidden inside the gun, shrunk; a shot pushes it out to the muzzle.
constexpr float kFlashRestScale = 0.05f;
// In the gun's own space, at the end of the barrel: the barrel is 0.18 long and centred at z 0.34,
// so it ends at 0.34 + 0.09 = 0.43.
const Vector3 kMuzzle{0, 0.11f, 0.43f};
const Vector3 kFlashRest{0, 0.11f, 0.2f};

struct GuardMeshes {
  FigureMeshes figure;
  std::shared_ptr<Mesh> gun, flash;
};

GuardMeshes MakeGuardMeshes() {
  const Vector4 skin = Rgb(0xE9B98F), uniform = Rgb(0x4A6FA5), vest = Rgb(0x2F3B52), pants = Rgb(0x2B2D42);
  const Vector4 black = Rgb(0x1A1A1F), gold = Rgb(0xF2C94C);
  GuardMeshes m;

  MeshBuilder head("GuardHead");
  head.Add(Shapes::Cylinder(0.09f, 0.1f, 8), {0, 0.02f, 0}, skin);
  head.Add(Shapes::Sphere(0.27f, 10, 7), {0, 0.27f, 0}, skin);
  head.Add(Shapes::Box({0.32f, 0.075f, 0.06f}), {0, 0.3f, 0.235f}, black);  // sunglasses
  head.Add(Shapes::Box({0.1f, 0.02f, 0.03f}), {0, 0.16f, 0.25f}, Rgb(0xA0522D));
  head.Add(Dome(0.29f, 84, 10, 3), {0, 0.31f, -0.01f}, Rgb(0x1F2A44));  // cap
  head.Add(Shapes::Box({0.32f, 0.03f, 0.17f}), {0, 0.36f, 0.28f}, Rgb(0x1F2A44), {-8, 0, 0});
  head.Add(Shapes::Box({0.08f, 0.07f, 0.02f}), {0, 0.47f, 0.255f}, gold, {-30, 0, 0});
  // A red band round the cap: guards stand out on any ground.
  head.Add(Torus(0.312f, 0.28f, 0.075f, 10), {0, 0.34f, -0.01f}, Rgb(0xE63946));
  m.figure.head = head.Build();

  MeshBuilder body("GuardBody");
  // Each layer is slightly wider than the one below it (0.44, 0.47, 0.48). With equal sizes the
  // faces would share a plane and flicker.
  body.Add(TaperedBox({0.44f, 0.52f, 0.29f}, {1.14f, 0.95f}), {0, 0.27f, 0}, uniform);
  body.Add(TaperedBox({0.47f, 0.34f, 0.32f}, {1.08f, 0.97f}), {0, 0.3f, 0}, vest);
  body.Add(Shapes::Box({0.07f, 0.07f, 0.03f}), {-0.11f, 0.4f, 0.16f}, gold);
  body.Add(TaperedBox({0.48f, 0.05f, 0.33f}, {1.01f, 1.0f}), {0, 0.22f, 0}, Rgb(0xFFC93C));  // reflective stripe
  body.Add(Shapes::Box({0.08f, 0.13f, 0.06f}), {0.2f, 0.44f, 0.1f}, black);                  // radio
  body.Add(Shapes::Box({0.48f, 0.07f, 0.32f}), {0, 0.06f, 0}, black);
  for (float x : {-0.14f, 0.14f}) body.Add(Shapes::Box({0.1f, 0.1f, 0.06f}), {x, 0.06f, 0.17f}, Rgb(0x3B3B44));
  m.figure.body = body.Build();

  MeshBuilder arm("GuardArm");
  arm.Add(Shapes::Capsule(0.085f, 0.4f, 8, 6), {0, -0.17f, 0}, uniform);
  arm.Add(Shapes::Sphere(0.088f, 8, 6), {0, -0.41f, 0}, black);
  // One mesh serves both sides, so it has to look right on either. It hangs down from its origin,
  // the shoulder, so turning the part swings the whole arm.
  m.figure.armL = m.figure.armR = arm.Build();

  MeshBuilder leg("GuardLeg");
  leg.Add(Shapes::Capsule(0.105f, 0.48f, 8, 6), {0, -0.22f, 0}, pants);
  leg.Add(Shapes::Box({0.19f, 0.17f, 0.29f}), {0, -0.47f, 0.035f}, black);
  m.figure.legL = m.figure.legR = leg.Build();

  // A compact rifle, grip at the origin, barrel along +z.
  const Vector4 metal = Rgb(0x2E3440), dark = Rgb(0x1C2028);
  MeshBuilder gun("GuardGun");
  gun.Add(Shapes::Box({0.06f, 0.14f, 0.07f}), {0, 0, 0}, dark, {-15, 0, 0});
  gun.Add(Shapes::Box({0.085f, 0.11f, 0.36f}), {0, 0.1f, 0.08f}, metal);
  gun.Add(Shapes::Box({0.055f, 0.15f, 0.07f}), {0, -0.01f, 0.16f}, dark, {10, 0, 0});
  gun.Add(Shapes::Box({0.06f, 0.08f, 0.16f}), {0, 0.09f, -0.16f}, dark);
  gun.Add(Shapes::Cylinder(0.022f, 0.18f, 6), {0, 0.11f, 0.34f}, dark, {90, 0, 0});
  gun.Add(Shapes::Box({0.03f, 0.04f, 0.1f}), {0, 0.17f, 0.04f}, dark);
  m.gun = gun.Build();

  MeshBuilder flash("GuardMuzzleFlash");
  // The cone is 0.24 long and centred at z 0.12, so it starts at the flash's origin and points
  // forward; moved to the muzzle, it grows out of the barrel's end.
  flash.Add(Shapes::Cone(0.07f, 0.24f, 5), {0, 0, 0.12f}, Rgb(0xFFD54F), {90, 0, 0});
  flash.Add(Shapes::Box({0.2f, 0.03f, 0.03f}), Vector3(0), Rgb(0xFFF3B0), {0, 0, 45});
  flash.Add(Shapes::Box({0.2f, 0.03f, 0.03f}), Vector3(0), Rgb(0xFFF3B0), {0, 0, -45});
  m.flash = flash.Build();
  return m;
}

const GuardMeshes& Meshes() {
  static const GuardMeshes meshes = MakeGuardMeshes();
  return meshes;
}

void Fire(Pose& pose, float t) {
  using namespace FigurePart;
  const float kick = std::exp(-25 * t);
  pose.Rotate(kArmR, {-86 - 14 * kick, 0, -4});
  pose.Rotate(kArmL, {-80 - 10 * kick, 0, 32});
  pose.Rotate(kBody, {-5 * kick, 0, 0});
  pose.Rotate(kHead, {4, 0, 0});
  pose.Move(kRig, {0, 0, -0.04f * kick});
  pose.Rotate(kLegL, {-10, 0, 0});
  pose.Rotate(kLegR, {8, 0, 0});
  if (t < 0.07f) {
    pose.Move(kFlash, kMuzzle - kFlashRest);
    // The pose works on top of the resting size: 0.05 times 1 / 0.05 brings the flash to full
    // size.
    pose.Scale(kFlash, Vector3(1 / kFlashRestScale));
  }
}

void Die(Pose& pose, float t) {
  // The fall goes first, since the slide is then subtracted from whatever offset it gave the rig:
  // another 0.45 backwards by 0.45 s.
  FigureMotion::FallBackward(pose, t);
  PartPose& rig = pose.Part(FigurePart::kRig);
  rig.offset.z -= FigureMotion::Track(t, {{0, 0}, {0.45f, 0.45f}});
}

}  // namespace

GuardModel& BuildGuardModel(Entity& root) {
  GuardModel& model = root.AddComponent<GuardModel>();
  BuildFigureRig(root, model, kGuardBuild);
  // The scale sits on the rig and not on the root, so it enlarges the figure and the gun in its
  // hand while the root keeps its own scale.
  model.rig->GetTransform().SetLocalScale(Vector3(kGuardScale));
  const GuardMeshes& meshes = Meshes();
  model.SetMeshes(meshes.figure);
  // The gun is modelled along +z while the arm hangs down, so the quarter turn points the barrel
  // along the arm; raising the arm to shoot then brings it near level.
  Entity& gun = AddMeshChild(*model.handWeapon, "Gun", meshes.gun, Vector3(0), {90, 0, 0});
  model.gun = &gun;
  model.muzzle = &AddChild(gun, "Muzzle", kMuzzle);
  AddMeshChild(gun, "Flash", meshes.flash, kFlashRest, Vector3(0), GlowMaterial())
      .GetTransform()
      .SetLocalScale(Vector3(kFlashRestScale));

  Animator& animator = AnimatorOf(root);
  AddGuardAnimations(animator);
  animator.Play("Idle");
  return model;
}

void AddGuardAnimations(Animator& animator) {
  animator.AddState("Idle", [](Pose& pose, float t) { FigureMotion::Idle(pose, t, Hands::Ready); });
  animator.AddState("Walk",
                    [](Pose& pose, float t) { FigureMotion::Stride(pose, t, FigureMotion::kWalk, Hands::Ready); });
  animator.AddState("Run",
                    [](Pose& pose, float t) { FigureMotion::Stride(pose, t, FigureMotion::kRun, Hands::Ready); });
  animator.AddState("Fire", Fire);
  animator.AddState("Die", Die);
}

}  // namespace hb
