/*
 * Gives stage entities their visible parts, with meshes and materials taken from the shared
 * StageModels. Some pieces carry the renderer themselves, so their own scale shapes the unit box;
 * others get a child that holds the size, leaving the parent's scale alone. Where a component
 * needs to reach its renderer, animator or particles later, the function stores a pointer in it.
 */
#include "game/level/StageVisuals.h"

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/level/Bush.h"
#include "game/level/End.h"
#include "game/level/Platform.h"
#include "game/level/StageModels.h"
#include "game/level/StageSurfaces.h"
#include "game/prefabs/EnvironmentModels.h"

namespace hb {

namespace {

// Returns the new renderer so that callers can hand its address to another component.
MeshRenderer& AddRenderer(Entity& entity, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material) {
  return entity.AddComponent<MeshRenderer>(mesh, material);
}

// Position and scale are local to the parent, so the child follows it when it moves or turns.
Entity& Model(Entity& parent, const Vector3& position, const Vector3& scale) {
  Entity& model = parent.GetScene().CreateEntity("Model", &parent);
  model.GetTransform().SetLocalPosition(position);
  model.GetTransform().SetLocalScale(scale);
  return model;
}

}  // namespace

void AddPlatformVisual(Entity& platform, const StageModels& models) {
  MeshRenderer& renderer = AddRenderer(platform, models.Box(), models.PlatformMat());
  // The Platform component must already be on the entity; otherwise the renderer is added but no
  // pointer is set.
  if (Platform* component = platform.GetComponent<Platform>()) component->meshRenderer = &renderer;
}

void AddFloorVisual(Entity& floor, const StageModels& models) { AddRenderer(floor, models.Box(), models.FloorMat()); }

void AddWallVisual(Entity& wall, const StageModels& models) {
  MeshRenderer& renderer = AddRenderer(wall, models.Box(), models.WallMat());
  // As with platforms, the link is made only if the Wall component was added beforehand.
  if (Wall* component = wall.GetComponent<Wall>()) component->meshRenderer = &renderer;
}

void AddBushVisual(Entity& bush, const StageModels& models) {
  // The leaves turn about the ground under the bush's middle (the unit box of
  // the volume runs from y = -0.5 to 0.5), so a rustle never lifts them off it.
  Entity& leaves = bush.GetScene().CreateEntity("Leaves", &bush);
  leaves.GetTransform().SetLocalPosition({0, -0.5f, 0});
  // The 0.5 up cancels the pivot's 0.5 down, so at rest the leaves fill the volume exactly.
  MeshRenderer& renderer = AddRenderer(Model(leaves, {0, 0.5f, 0}, {1, 1, 1}), models.Bush(), models.Painted());
  Animator& animator = bush.AddComponent<Animator>();
  AddBushAnimations(animator);
  Bush& component = bush.AddComponent<Bush>();
  component.anim = &animator;
  component.meshRenderer = &renderer;
}

void AddTreeVisual(Entity& tree, int shape, const StageModels& models) {
  AddRenderer(tree, models.Tree(shape), models.Painted());
}

// Raises the box by half its height so that it stands on the entity's origin: a height of 2 puts
// the centre at 1 and the base at 0.
void AddMoveableWallVisual(Entity& wall, const Vector3& size, const StageModels& models) {
  AddRenderer(Model(wall, {0, size.y * 0.5f, 0}, size), models.Box(), models.Wood());
}

// The panel also rises from the origin, by the same half-height shift.
void AddDoorVisual(Entity& door, const Vector3& size, const StageModels& models) {
  AddRenderer(Model(door, {0, size.y * 0.5f, 0}, size), models.Box(), models.Wood());
}

// Centred on the origin, unlike doors and movable walls, so it turns about its middle.
void AddRotatingObjectVisual(Entity& object, const RotatingObjectData& data, const StageModels& models) {
  // Any shape other than "cylinder" falls back to the box.
  const std::shared_ptr<Mesh>& mesh = data.shape == "cylinder" ? models.Cylinder() : models.Box();
  AddRenderer(Model(object, {0, 0, 0}, data.size), mesh, models.Decoration());
}

void AddEndVisual(Entity& end, const StageModels& models) {
  // Lifted slightly so the ring does not share a plane with the ground and flicker.
  AddRenderer(Model(end, {0, 0.03f, 0}, {1, 1, 1}), models.EndRing(), models.Marker());
  ParticleSystem& sparks = end.AddComponent<ParticleSystem>();
  // The sparks wait until something starts them; then all 40 come at time 0.
  sparks.playOnAwake = false;
  sparks.duration = 0.5f;
  sparks.bursts = {ParticleBurst{0, 40}};
  sparks.startLifetime = {0.6f, 1.0f};
  sparks.startSpeed = {2, 4};
  sparks.startSize = {0.08f, 0.16f};
  sparks.startColor = {{1, 0.95f, 0.4f, 1}, {1, 0.7f, 0.2f, 1}};
  sparks.radius = 0.5f;
  sparks.gravity = {0, -3, 0};
  end.AddComponent<End>().ps = &sparks;
}

void AddHintEffect(Entity& holder) {
  ParticleSystem& sparkles = holder.AddComponent<ParticleSystem>();
  sparkles.looping = true;
  // With lifetimes of about one second, 6 per second keeps roughly 6 sparkles alive at once.
  sparkles.emissionRate = 6;
  sparkles.startLifetime = {0.8f, 1.2f};
  sparkles.startSpeed = {0.2f, 0.5f};
  sparkles.startSize = {0.08f, 0.14f};
  sparkles.startColor = {{1, 1, 0.7f, 1}, {0.7f, 0.9f, 1, 1}};
  sparkles.radius = 0.3f;
}

void AddStageCamera(Entity& stageCam) {
  // The glide between stages moves the marker; the lens under it is what a
  // camera shake jolts, around its own rest at the marker.
  stageCam.GetScene().CreateEntity("Lens", &stageCam).AddComponent<Camera>();
}

void AddBridgeVisual(Entity& bridge, const BridgeTemplate& data, const StageModels& models) {
  // The y scale of 1 keeps the planks' own thickness whatever the bridge's width and length.
  AddRenderer(Model(bridge, {0, 0, 0}, {data.width, 1, data.length}), models.Planks(), models.Wood());
  for (const BoxData& rail : data.sideColliders) {
    // Takes centre and size from the collider, so what is seen matches what blocks.
    Entity& model = Model(bridge, rail.center, rail.size);
    // Renamed because the helper calls each child "Model", the name the deck keeps.
    model.SetName(rail.name + "Model");
    AddRenderer(model, models.Box(), models.Wood());
  }
}

}  // namespace hb
