#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hb {

class Animator;
class Entity;
class MeshRenderer;

// The small toolkit the model builders share: colours, the shared materials,
// a mesh builder that merges shapes into one vertex-coloured mesh, a few
// shapes the engine does not have, and entity helpers.
namespace ModelKit {

// 0xRRGGBB as an opaque colour.
Vector4 Rgb(uint32_t hex);
// The colour with its red, green and blue scaled by `factor` (alpha kept).
Vector4 Shade(const Vector4& color, float factor);

// Shared materials. Models carry their colours in the vertices, so nearly
// everything draws with one material and batches well. They are shared by
// every model: take a copy (std::make_shared<Material>(*shared)) before
// changing one.
// Lit, white: the vertex colours lit by the scene's light.
const std::shared_ptr<Material>& LitMaterial();
// Unlit, white: glowing bits (flames, lamps, the end marker's ring).
const std::shared_ptr<Material>& GlowMaterial();
// Unlit and alpha-blended: soft glows drawn over the scene.
const std::shared_ptr<Material>& GlowBlendMaterial();

// Fresh materials for themed surfaces (platforms, floors, walls, water).
std::shared_ptr<Material> MakeLitMaterial(const Vector4& color, std::string name = "Surface");
// Water drifting between `color` and a lighter tone of it, with gentle waves.
std::shared_ptr<Material> MakeWaterMaterial(const Vector4& color);

// Merges shapes into one mesh, each placed and tinted.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) : mesh_(std::move(name)) {}

  MeshBuilder& Add(const Mesh& shape, const Vector3& position, const Vector4& color,
                   const Vector3& eulerDegrees = Vector3(0), const Vector3& scale = Vector3(1));
  MeshBuilder& Add(const Mesh& shape, const Matrix4& placement, const Vector4& color);
  // Everything added so far, as one mesh ready to draw.
  std::shared_ptr<Mesh> Build();
  bool Empty() const { return mesh_.positions.empty(); }

 private:
  Mesh mesh_;
};

// A solid between closed rings of points, all rings with the same count:
// one flat face per pair of neighbouring points of neighbouring rings, plus a
// flat cap over the first and the last ring. Rings must be convex and run
// along a path (each face is turned away from the rings' middle line).
Mesh Loft(const std::vector<std::vector<Vector3>>& rings, bool capFirst = true, bool capLast = true);
// A ring of `sides` points around the y axis at height y: an ellipse of half
// widths rx (x) and rz (z); the first point lies on +z, turned by `turnDegrees`.
std::vector<Vector3> RingY(float y, float rx, float rz, int sides, float turnDegrees = 0);
// A rectangle ring at height y, half widths hx and hz, centred on (cx, cz).
std::vector<Vector3> RectY(float y, float hx, float hz, float cx = 0, float cz = 0);
// A tube standing on the y axis whose radius runs from `bottom` to `top`.
Mesh Frustum(float bottomRadius, float topRadius, float height, int segments = 8);
// A box whose top face is `topScale` times the bottom one (tapered torsos, boots).
Mesh TaperedBox(const Vector3& bottomSize, const Vector2& topScale);
// The top of a sphere centred on the origin, from its pole down to
// `maxPolarDegrees` (90: a half sphere), closed by a flat disc.
Mesh Dome(float radius, float maxPolarDegrees, int segments = 10, int bands = 4);
// A flat ring lying in y = 0 (outer and inner radius), `height` thick.
Mesh Torus(float outerRadius, float innerRadius, float height, int segments = 24);

// Deterministic value in [0, 1) from a seed (no shared random state).
float Hash01(uint32_t seed);

// The entity's Animator, added when it has none.
Animator& AnimatorOf(Entity& entity);
// A child entity at a local placement.
Entity& AddChild(Entity& parent, std::string name, const Vector3& position = Vector3(0),
                 const Vector3& eulerDegrees = Vector3(0), const Vector3& scale = Vector3(1));
// A renderer on `entity` (lit shared material unless one is given).
MeshRenderer& AddRenderer(Entity& entity, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
// A child entity drawing `mesh`.
Entity& AddMeshChild(Entity& parent, std::string name, std::shared_ptr<Mesh> mesh, const Vector3& position = Vector3(0),
                     const Vector3& eulerDegrees = Vector3(0), std::shared_ptr<Material> material = nullptr);

}  // namespace ModelKit
}  // namespace hb
