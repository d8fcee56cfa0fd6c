/*
 * Makes the girl figure: her meshes, a help bubble above her and three looping motions.
 * BuildGirlModel lays out the rig, fills it from one shared set of meshes, adds the bubble and
 * starts the "Tied" state. The bubble is a child of the root rather than the rig, so lowering or
 * turning her body leaves it upright, and each motion has to pose it as well. The motions use
 * kGirlHipHeight, the same height the rig is built with, to put her hips where they belong.
 */
#include "game/prefabs/GirlModel.h"

#include "engine/render/Shapes.h"
#include "game/prefabs/FigureMotion.h"
#include "game/prefabs/ModelKit.h"

#include <cmath>

namespace hb {
namespace {

using namespace ModelKit;

// Filled by position, so the values have to stay in the field order of FigureProportions.
constexpr FigureProportions kGirlBuild{kGirlHipHeight, 0.1f, 0.34f, 0.23f, 0.4f, 0.33f, 0.13f};
constexpr const char* kHelpMe = "HelpMe";
constexpr float kHelpMeY = 1.15f;  // over the head of the seated girl

struct GirlMeshes {
  FigureMeshes figure;
  std::shared_ptr<Mesh> helpMe;
};

// Each mesh is modelled around its joint: the head grows up from the neck at y = 0, while arms and
// legs hang down from theirs. The face is on +z, the way the figure looks.
GirlMeshes MakeGirlMeshes() {
  const Vector4 skin = Rgb(0xF6CFAE), dress = Rgb(0xFF6FA8), hair = Rgb(0xF7C948), rope = Rgb(0xB5835A);
  const Vector4 bow = Rgb(0x4D96FF), eyes = Rgb(0x2A1E36);
  GirlMeshes m;

  MeshBuilder head("GirlHead");
  head.Add(Shapes::Cylinder(0.07f, 0.1f, 8), {0, 0.02f, 0}, skin);
  head.Add(Shapes::Sphere(0.25f, 10, 7), {0, 0.25f, 0}, skin);
  for (float x : {-0.085f, 0.085f}) {
    head.Add(Shapes::Box({0.05f, 0.075f, 0.04f}), {x, 0.26f, 0.225f}, eyes);
    // Cheeks, set wider than the eyes: 0.085 * 1.55 = 0.13 from the middle.
    head.Add(Shapes::Box({0.06f, 0.03f, 0.03f}), {x * 1.55f, 0.19f, 0.21f}, Rgb(0xFF9AA2));
  }
  // Slightly larger than the head's 0.25 radius so the hair covers it, and tilted back to leave
  // the face free.
  head.Add(Dome(0.272f, 112, 10, 4), {0, 0.25f, 0}, hair, {-32, 0, 0});
  head.Add(Shapes::Box({0.4f, 0.36f, 0.1f}), {0, 0.14f, -0.2f}, hair, {8, 0, 0});  // hair down the back
  head.Add(Shapes::Sphere(0.1f, 8, 6), {0, 0.36f, -0.3f}, hair);
  head.Add(Shapes::Cone(0.09f, 0.34f, 6), {0, 0.18f, -0.36f}, hair, {160, 0, 0});  // ponytail
  for (float side : {-1.0f, 1.0f})
    head.Add(Shapes::Cone(0.06f, 0.14f, 4), {side * 0.07f, 0.42f, -0.27f}, bow, {0, 0, side * 90});
  m.figure.head = head.Build();

  MeshBuilder body("GirlBody");
  body.Add(TaperedBox({0.34f, 0.38f, 0.24f}, {1.05f, 0.95f}), {0, 0.2f, 0}, dress);
  body.Add(Frustum(0.29f, 0.17f, 0.26f, 10), {0, -0.01f, 0}, dress);      // skirt
  body.Add(Torus(0.14f, 0.07f, 0.05f, 10), {0, 0.4f, 0}, Rgb(0xFFFFFF));  // collar
  for (float y : {0.13f, 0.27f}) body.Add(Torus(0.215f, 0.15f, 0.045f, 10), {0, y, 0}, rope, {0, 0, 4});
  m.figure.body = body.Build();

  MeshBuilder arm("GirlArm");
  arm.Add(Shapes::Capsule(0.065f, 0.32f, 8, 6), {0, -0.14f, 0}, skin);
  arm.Add(Shapes::Capsule(0.075f, 0.16f, 8, 6), {0, -0.02f, 0}, dress);  // puffed sleeve
  arm.Add(Torus(0.08f, 0.04f, 0.04f, 8), {0, -0.3f, 0}, rope);           // tied wrist
  // One mesh serves both arms, so anything added to it has to look right on either side.
  m.figure.armL = m.figure.armR = arm.Build();

  MeshBuilder leg("GirlLeg");
  leg.Add(Shapes::Capsule(0.075f, 0.4f, 8, 6), {0, -0.2f, 0}, skin);
  leg.Add(Shapes::Box({0.14f, 0.08f, 0.22f}), {0, -0.41f, 0.03f}, Rgb(0xD62839));
  m.figure.legL = m.figure.legR = leg.Build();

  // A round bubble with a red "!" on both faces, readable from any side.
  MeshBuilder help("GirlHelpMe");
  help.Add(Shapes::Sphere(0.2f, 10, 6), Vector3(0), Rgb(0xFFFFFF), Vector3(0), {1, 1, 0.55f});
  help.Add(Shapes::Cone(0.08f, 0.14f, 4), {0.05f, -0.2f, 0}, Rgb(0xFFFFFF), {180, 0, 20}, {1, 1, 0.5f});
  // The sphere is flattened to a half depth of 0.2 * 0.55 = 0.11, and the marks reach 0.1 + 0.02 =
  // 0.12, so they stand just clear of it.
  for (float z : {-0.1f, 0.1f}) {
    help.Add(Shapes::Box({0.06f, 0.17f, 0.04f}), {0, 0.04f, z}, Rgb(0xE63946));
    help.Add(Shapes::Box({0.06f, 0.06f, 0.04f}), {0, -0.1f, z}, Rgb(0xE63946));
  }
  m.helpMe = help.Build();
  return m;
}

// Builds the meshes on the first call and hands out the same set afterwards; girls share them, so
// changing a mesh in place would change it for the others too.
const GirlMeshes& Meshes() {
  static const GirlMeshes meshes = MakeGirlMeshes();
  return meshes;
}

void Tied(Pose& pose, float t) {
  using namespace FigurePart;
  // A struggle of 0.7 s every 2.4 s, calm breathing between.
  const float cycle = std::fmod(t, 2.4f);
  // Half a sine over the 0.7 s, so the struggle swells from 0 and fades back to 0 without a jerk.
  // At t = 1.55 burst is 1 and shake is -1, which rolls the body by -7 degrees.
  const float burst = cycle > 1.2f && cycle < 1.9f ? std::sin(Math::kPi * (cycle - 1.2f) / 0.7f) : 0;
  const float shake = std::sin(2 * Math::kPi * 5 * t) * burst;
  const float breath = std::sin(2 * Math::kPi * 0.5f * t);
  // Sitting on the ground: the hips end 0.13 above it, leaving room for the body's thickness.
  pose.Move(kRig, {0, -kGirlHipHeight + 0.13f, 0});
  pose.Rotate(kBody, {-8 + 1.5f * breath, 6 * shake, 7 * shake});
  pose.Rotate(kHead, {4 * breath, 18 * shake + 8 * std::sin(2 * Math::kPi * 0.2f * t), 0});
  // Positive angles take the arms behind her, and the opposite z angles bring the wrists together.
  pose.Rotate(kArmL, {38 + 4 * shake, 0, 24});
  pose.Rotate(kArmR, {38 - 4 * shake, 0, -24});
  pose.Rotate(kLegL, {-84 + 6 * shake, 0, -6});
  pose.Rotate(kLegR, {-84 - 6 * shake, 0, 6});
  pose.Move(kHelpMe, {0, 0.06f * std::sin(2 * Math::kPi * 1.1f * t), 0});
  const float pulse = 1 + 0.08f * std::sin(2 * Math::kPi * 2.2f * t);
  pose.Scale(kHelpMe, {pulse, pulse, pulse});
}

// Lies her on her back, face up, with the legs hanging and kicking in turn.
void Carried(Pose& pose, float t) {
  using namespace FigurePart;
  const float kick = std::sin(2 * Math::kPi * 2.2f * t);
  pose.Rotate(kRig, {-90, 0, 0});
  // Turning about the feet carries the hips to z = -kGirlHipHeight; this brings them back over the
  // root, where the carrier holds her.
  pose.Move(kRig, {0, 0, kGirlHipHeight});
  pose.Rotate(kBody, {22, 0, 0});
  pose.Rotate(kHead, {-12, 14 * std::sin(2 * Math::kPi * 0.4f * t), 0});
  pose.Rotate(kArmL, {-45, 0, 35});
  pose.Rotate(kArmR, {-45, 0, -35});
  // With her face up, a positive angle lets the legs hang down, each between 41 and 69 degrees.
  pose.Rotate(kLegL, {55 + 14 * kick, 0, 0});
  pose.Rotate(kLegR, {55 - 14 * kick, 0, 0});
  // The bubble is gone while she is carried: sunk out of sight inside her.
  pose.Move(kHelpMe, {0, -kHelpMeY, 0});
  pose.Scale(kHelpMe, Vector3(0.05f));
}

void Sitting(Pose& pose, float t) {
  using namespace FigurePart;
  FigureMotion::Sit(pose, t, kGirlHipHeight);
  // The right arm is raised and waves, its z angle running from -34 to 10.
  pose.Rotate(kArmR, {-165, 0, -12 + 22 * std::sin(2 * Math::kPi * 1.6f * t)});
  // Hides the bubble as in Carried; without this it would float above her at full size.
  pose.Move(kHelpMe, {0, -kHelpMeY, 0});
  pose.Scale(kHelpMe, Vector3(0.05f));
}

}  // namespace

GirlModel& BuildGirlModel(Entity& root) {
  GirlModel& model = root.AddComponent<GirlModel>();
  BuildFigureRig(root, model, kGirlBuild);
  const GirlMeshes& meshes = Meshes();
  // Has to follow BuildFigureRig, which creates the parts that receive the meshes.
  model.SetMeshes(meshes.figure);
  model.helpMe = &AddMeshChild(root, kHelpMe, meshes.helpMe, {0, kHelpMeY, 0}, Vector3(0), GlowMaterial());

  Animator& animator = AnimatorOf(root);
  // The states are added before Play asks for one of them by name.
  AddGirlAnimations(animator);
  animator.Play("Tied");
  return model;
}

// The names are what Play looks up, so renaming a state means changing its callers too.
void AddGirlAnimations(Animator& animator) {
  animator.AddState("Tied", Tied);
  animator.AddState("Carried", Carried);
  animator.AddState("Sitting", Sitting);
}

}  // namespace hb
