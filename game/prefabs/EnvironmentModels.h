#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>

namespace hb {

class Entity;

// The visuals of a stage's surroundings. Every builder puts its renderer on
// the entity it is given (themed ones take their material, so a colour
// profile can swap it later) and adds nothing that collides.

// Suggested height of the water around the islands: a platform's cliff runs
// from its top (y = 0) to well below it.
inline constexpr float kWaterLevel = -0.9f;

// A platform whose entity is scaled (width, 1, length): the walkable top with
// `top` (its uvs run 0..1 over the top, for tiling) and a child "Cliff", the
// island's rocky side down into the water.
void BuildPlatformModel(Entity& platform, std::shared_ptr<Material> top);
// A floor inlay of `width` x `length` lying just on the platform (y = 0).
void BuildFloorModel(Entity& floor, float width, float length, std::shared_ptr<Material> material);
// A wall of `size` (x width, y height, z length) standing on y = 0 around its
// origin, a little lighter on top.
void BuildWallModel(Entity& wall, const Vector3& size, std::shared_ptr<Material> material);
// A water surface of `width` x `length` at the entity's height, finely split
// so the waves show.
void BuildWaterModel(Entity& water, float width, float length, std::shared_ptr<Material> material);
// A plank bridge of `length` along z and `width` along x, its deck top at
// y = 0 and centred on the origin, with posts and rope rails at both sides.
void BuildBridgeModel(Entity& bridge, float length, float width);

// The tree shape meshes, by index into kTreeShapeNames (Round, Pine, Palm,
// Bare, Snowy). Shared: re-theming a tree swaps its renderer's mesh for
// another of these. An unknown index is logged and gives the round tree.
std::shared_ptr<Mesh> TreeMesh(int treeShape);
// A tree of a shape standing at the entity's origin, with a blob shadow.
void BuildTreeModel(Entity& tree, int treeShape);

// A bush filling a `width` x `length` footprint on the ground. Its leaves are
// the child "Leaves"; an Animator on the entity plays kBushStates.
inline constexpr std::array<const char*, 2> kBushStates = {"Bush", "Idle"};
void BuildBushModel(Entity& bush, float width, float length);
// "Bush": a quick rustle as something pushes in, then still. "Idle": a
// smaller shiver as it leaves, then still.
void AddBushAnimations(Animator& animator);

}  // namespace hb
