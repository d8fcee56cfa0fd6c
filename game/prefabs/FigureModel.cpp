/*
 * Builds the joint tree that figures share and hangs meshes on it afterwards. BuildFigureRig
 * creates the entities, gives the moving ones an empty renderer and records them in the model;
 * SetMeshes then reaches those renderers through the recorded references. The names given here
 * have to spell out the FigurePart paths, because poses address parts by path.
 */
#include "game/prefabs/FigureModel.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/prefabs/ModelKit.h"

namespace hb {
namespace {

Entity& AddBone(Entity& parent, const char* name, const Vector3& position) {
  Entity& bone = ModelKit::AddChild(parent, name, position);
  ModelKit::AddRenderer(bone, nullptr);
  return bone;
}

// An unset part or one without a renderer is skipped silently, so meshes set before the rig is
// built are lost.
void SetMesh(const Ref<Entity>& part, const std::shared_ptr<Mesh>& mesh) {
  if (!part) return;
  if (auto* renderer = part->GetComponent<MeshRenderer>()) renderer->mesh = mesh;
}

}  // namespace

void FigureModel::SetMeshes(const FigureMeshes& meshes) {
  SetMesh(body, meshes.body);
  SetMesh(head, meshes.head);
  SetMesh(armL, meshes.armL);
  SetMesh(armR, meshes.armR);
  SetMesh(legL, meshes.legL);
  SetMesh(legR, meshes.legR);
}

void BuildFigureRig(Entity& root, FigureModel& model, const FigureProportions& p) {
  Entity& rig = ModelKit::AddChild(root, "Rig");
  Entity& body = AddBone(rig, "Body", {0, p.hipHeight, 0});
  Entity& armR = AddBone(body, "ArmR", {p.shoulderX, p.shoulderY, 0});
  Entity& armL = AddBone(body, "ArmL", {-p.shoulderX, p.shoulderY, 0});
  model.rig = &rig;
  model.body = &body;
  model.head = &AddBone(body, "Head", {0, p.neckY, 0});
  model.armL = &armL;
  model.armR = &armR;
  // Both slots hang on the arm and follow its swing, 0.42 below the shoulder by default.
  model.handWeapon = &ModelKit::AddChild(armR, "HandWeapon", {0, -p.armLength, 0.02f});
  model.throwPoint = &ModelKit::AddChild(armR, "ThrowPoint", {0, -p.armLength, 0.05f});
  // Just outside the back: the default depth gives z = -0.16 - 0.04 = -0.20.
  model.backWeapon = &ModelKit::AddChild(body, "BackWeapon", {0, p.shoulderY * 0.55f, -p.chestDepth - 0.04f});
  // Under the body so a carried object sways and leans with it, but at the
  // feet's height at rest: holding positions are measured from the ground.
  model.carryPoint = &ModelKit::AddChild(body, "CarryPoint", {0, -p.hipHeight, 0});
  model.hitPoint = &ModelKit::AddChild(body, "HitPoint", {0, p.shoulderY * 0.6f, 0});
  // The legs hang from the rig, not the body, so a leaning or breathing torso leaves the feet in
  // place.
  model.legL = &AddBone(rig, "LegL", {-p.hipSpread, p.hipHeight, 0});
  model.legR = &AddBone(rig, "LegR", {p.hipSpread, p.hipHeight, 0});

  BlobShadow& shadow = root.AddComponent<BlobShadow>();
  shadow.radius = 0.45f;
  shadow.opacity = 0.4f;
}

}  // namespace hb
