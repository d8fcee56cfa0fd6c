/*
 * Turns rings of points into flat-shaded meshes and puts finished meshes into the scene. RingY and
 * RectY make the rings, Loft joins them, and both Loft and Torus emit their faces through
 * AddFlatTriangle, which settles winding and normals. MeshBuilder then gathers such shapes into
 * one mesh, and AddMeshChild wraps a mesh in a child entity with a renderer. The shared materials
 * live in function statics, created on first use, while the Make functions return a new material
 * on each call.
 */
#include "game/prefabs/ModelKit.h"

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace hb::ModelKit {
namespace {

std::shared_ptr<Material> NewMaterial(std::string name, Shading shading, bool transparent) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->shading = shading;
  material->transparent = transparent;
  return material;
}

// One flat triangle with its own vertices, wound to face away from `inside`.
void AddFlatTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, const Vector3& inside) {
  // The cross product's length is twice the triangle's area, so the test below catches repeated
  // points and points in a line before the division.
  Vector3 normal = glm::cross(b - a, c - a);
  const float length = glm::length(normal);
  if (length < 1e-9f) return;  // a degenerate corner (a pointed ring)
  normal /= length;
  // A normal that points back towards `inside` is flipped, and b and c are swapped with it so that
  // winding and normal agree. Callers may therefore pass the corners in either order.
  if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0) {
    std::swap(b, c);
    normal = -normal;
  }
  // Read before the pushes, as the new vertices start here. Sharing corners with a neighbouring
  // face would need one normal for both and lose the flat look.
  const auto first = static_cast<uint32_t>(mesh.positions.size());
  for (const Vector3& p : {a, b, c}) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(normal);
    // White leaves the tint to the colour given to MeshBuilder::Add.
    mesh.colors.emplace_back(1, 1, 1, 1);
    mesh.uvs.emplace_back(p.x, p.z);
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

Vector3 Centroid(const std::vector<Vector3>& ring) {
  Vector3 sum(0);
  for (const Vector3& p : ring) sum += p;
  // An empty ring gives the origin instead of a division by zero.
  return ring.empty() ? sum : sum / static_cast<float>(ring.size());
}

// A fan around the ring's centre, closed by the modulo. A ring shrunk to a single point adds
// nothing, since its triangles are all degenerate.
void AddCap(Mesh& mesh, const std::vector<Vector3>& ring, const Vector3& inside) {
  const Vector3 centre = Centroid(ring);
  for (size_t i = 0; i < ring.size(); ++i) AddFlatTriangle(mesh, centre, ring[i], ring[(i + 1) % ring.size()], inside);
}

}  // namespace

Vector4 Rgb(uint32_t hex) {
  // 0xFFB703 splits into 255, 183 and 3, which gives about (1, 0.718, 0.012, 1).
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
          static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// A channel stops at 1: 0.8 with factor 1.5 gives 1, not 1.2. There is no lower limit, so the
// factor must not be negative.
Vector4 Shade(const Vector4& color, float factor) { return {glm::min(Vector3(color) * factor, Vector3(1)), color.w}; }

const std::shared_ptr<Material>& LitMaterial() {
  static const std::shared_ptr<Material> material = NewMaterial("ModelLit", Shading::Lit, false);
  return material;
}

const std::shared_ptr<Material>& GlowMaterial() {
  static const std::shared_ptr<Material> material = NewMaterial("ModelGlow", Shading::Unlit, false);
  return material;
}

const std::shared_ptr<Material>& GlowBlendMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = NewMaterial("ModelGlowBlend", Shading::Unlit, true);
    // Open shapes such as the end marker's column also show the inside of their far wall, which
    // one-sided drawing would drop.
    m->doubleSided = true;
    return m;
  }();
  return material;
}

std::shared_ptr<Material> MakeLitMaterial(const Vector4& color, std::string name) {
  auto material = NewMaterial(std::move(name), Shading::Lit, false);
  material->color = color;
  return material;
}

// The second colour lies 45% of the way to a pale blue: a red of 0.2 becomes 0.2 * 0.55 + 0.75 *
// 0.45 = 0.4475. Its alpha is fixed at 1, whatever `color` has.
std::shared_ptr<Material> MakeWaterMaterial(const Vector4& color) {
  auto material = NewMaterial("Water", Shading::Water, false);
  material->color = color;
  // The drift colour: the same water, lighter and a little greener, so the
  // surface shimmers without changing its hue.
  material->waterColor2 = {glm::mix(Vector3(color), Vector3(0.75f, 0.95f, 1.0f), 0.45f), 1};
  material->waveHeight = 0.06f;
  material->waveLength = 3.5f;
  material->waveSpeed = 0.5f;
  return material;
}

MeshBuilder& MeshBuilder::Add(const Mesh& shape, const Vector3& position, const Vector4& color,
                              const Vector3& eulerDegrees, const Vector3& scale) {
  return Add(shape, Shapes::Place(position, eulerDegrees, scale), color);
}

MeshBuilder& MeshBuilder::Add(const Mesh& shape, const Matrix4& placement, const Vector4& color) {
  mesh_.Append(shape, placement, color);
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
  // The mesh is moved out, not copied, so Build is the last call on a builder; use a new one for
  // the next mesh.
  mesh_.MarkChanged();
  return std::make_shared<Mesh>(std::move(mesh_));
}

Mesh Loft(const std::vector<std::vector<Vector3>>& rings, bool capFirst, bool capLast) {
  Mesh mesh;
  if (rings.size() < 2) return mesh;
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    const std::vector<Vector3>& a = rings[k];
    const std::vector<Vector3>& b = rings[k + 1];
    // With unequal rings the extra points of the longer one are ignored. If either is empty the
    // loop does not run, so the modulo never sees zero.
    const size_t n = std::min(a.size(), b.size());
    const Vector3 inside = (Centroid(a) + Centroid(b)) * 0.5f;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      // Each quad is split along a[i] to b[j]. Where one ring is a single point, one of the two
      // triangles collapses and is skipped, leaving a clean tip.
      AddFlatTriangle(mesh, a[i], a[j], b[j], inside);
      AddFlatTriangle(mesh, a[i], b[j], b[i], inside);
    }
  }
  // The neighbouring ring's centre serves as the inside point, so each cap faces out of the solid.
  if (capFirst) AddCap(mesh, rings.front(), Centroid(rings[1]));
  if (capLast) AddCap(mesh, rings.back(), Centroid(rings[rings.size() - 2]));
  mesh.MarkChanged();
  return mesh;
}

std::vector<Vector3> RingY(float y, float rx, float rz, int sides, float turnDegrees) {
  std::vector<Vector3> ring;
  sides = std::max(sides, 3);
  for (int i = 0; i < sides; ++i) {
    // Angle 0 is +z and grows towards +x: four sides give +z, +x, -z, -x.
    const float a = (turnDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * Math::kDeg2Rad;
    ring.emplace_back(rx * std::sin(a), y, rz * std::cos(a));
  }
  return ring;
}

std::vector<Vector3> RectY(float y, float hx, float hz, float cx, float cz) {
  // The corners run the opposite way round to RingY's, so the two kinds of ring must not be mixed
  // in one Loft.
  return {{cx - hx, y, cz - hz}, {cx + hx, y, cz - hz}, {cx + hx, y, cz + hz}, {cx - hx, y, cz + hz}};
}

Mesh Frustum(float bottomRadius, float topRadius, float height, int segments) {
  // The solid is centred on y = 0: a height of 0.9 spans -0.45 to 0.45, so callers lift it by half
  // to stand it on the ground.
  const float h = height * 0.5f;
  return Loft({RingY(-h, bottomRadius, bottomRadius, segments), RingY(h, topRadius, topRadius, segments)});
}

Mesh TaperedBox(const Vector3& bottomSize, const Vector2& topScale) {
  const Vector3 h = bottomSize * 0.5f;
  // topScale.y scales z, not height.
  return Loft({RectY(-h.y, h.x, h.z), RectY(h.y, h.x * topScale.x, h.z * topScale.y)});
}

Mesh Dome(float radius, float maxPolarDegrees, int segments, int bands) {
  std::vector<std::vector<Vector3>> rings;
  bands = std::max(bands, 1);
  // Bands + 1 rings, from the pole down: 100 degrees in 4 bands gives 0, 25, 50, 75 and 100. The
  // first ring has radius 0, so it needs no cap.
  for (int j = 0; j <= bands; ++j) {
    const float polar = maxPolarDegrees * Math::kDeg2Rad * static_cast<float>(j) / static_cast<float>(bands);
    const float r = radius * std::sin(polar);
    rings.push_back(RingY(radius * std::cos(polar), r, r, segments));
  }
  return Loft(rings, false, true);
}

Mesh Torus(float outerRadius, float innerRadius, float height, int segments) {
  Mesh mesh;
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  const Vector3 centre(0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * Math::kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * Math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const auto at = [](float r, float a, float y) { return Vector3(r * std::sin(a), y, r * std::cos(a)); };
    const Vector3 o0t = at(outerRadius, a0, h), o1t = at(outerRadius, a1, h);
    const Vector3 o0b = at(outerRadius, a0, -h), o1b = at(outerRadius, a1, -h);
    const Vector3 i0t = at(innerRadius, a0, h), i1t = at(innerRadius, a1, h);
    const Vector3 i0b = at(innerRadius, a0, -h), i1b = at(innerRadius, a1, -h);
    // The middle of this segment's tube; the faces below shift or scale it to get an `inside`
    // point that turns them the right way.
    const Vector3 mid = at((outerRadius + innerRadius) * 0.5f, (a0 + a1) * 0.5f, 0);
    // Top and bottom face away from the ring's mid plane, the outer wall away
    // from the axis, the inner wall towards it.
    AddFlatTriangle(mesh, o0t, o1t, i1t, mid - Vector3(0, 1, 0));
    AddFlatTriangle(mesh, o0t, i1t, i0t, mid - Vector3(0, 1, 0));
    AddFlatTriangle(mesh, o0b, o1b, i1b, mid + Vector3(0, 1, 0));
    AddFlatTriangle(mesh, o0b, i1b, i0b, mid + Vector3(0, 1, 0));
    AddFlatTriangle(mesh, o0t, o1t, o1b, centre);
    AddFlatTriangle(mesh, o0t, o1b, o0b, centre);
    // Four times as far out as the tube's middle, the point lies beyond the inner wall, so the
    // wall turns towards the axis.
    AddFlatTriangle(mesh, i0t, i1t, i1b, mid * 4.0f);
    AddFlatTriangle(mesh, i0t, i1b, i0b, mid * 4.0f);
  }
  mesh.MarkChanged();
  return mesh;
}

float Hash01(uint32_t seed) {
  // A 32-bit integer mix (lowbias32): well spread, cheap, the same everywhere.
  seed ^= seed >> 16;
  seed *= 0x7feb352dU;
  seed ^= seed >> 15;
  seed *= 0x846ca68bU;
  seed ^= seed >> 16;
  // The top 24 bits fit a float exactly, so the largest result stays below 1; converting all 32
  // bits could round up to 1. Seed 0 gives 0.
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

Animator& AnimatorOf(Entity& entity) {
  Animator* animator = entity.GetComponent<Animator>();
  return animator != nullptr ? *animator : entity.AddComponent<Animator>();
}

Entity& AddChild(Entity& parent, std::string name, const Vector3& position, const Vector3& eulerDegrees,
                 const Vector3& scale) {
  // The parent must already belong to a scene, as the child is created in that same scene.
  Entity& child = parent.GetScene().CreateEntity(std::move(name), &parent);
  Transform& t = child.GetTransform();
  t.SetLocalPosition(position);
  t.SetLocalEulerAngles(eulerDegrees);
  t.SetLocalScale(scale);
  return child;
}

MeshRenderer& AddRenderer(Entity& entity, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  return entity.AddComponent<MeshRenderer>(std::move(mesh), material ? std::move(material) : LitMaterial());
}

Entity& AddMeshChild(Entity& parent, std::string name, std::shared_ptr<Mesh> mesh, const Vector3& position,
                     const Vector3& eulerDegrees, std::shared_ptr<Material> material) {
  Entity& child = AddChild(parent, std::move(name), position, eulerDegrees);
  AddRenderer(child, std::move(mesh), std::move(material));
  return child;
}

}  // namespace hb::ModelKit
