/*
 * Builds the scenery meshes from simple shapes: platforms, floors, walls, water, bridges, trees
 * and bushes. Mesh functions collect coloured parts, and the Build functions hang the result on an
 * entity with a material or a shadow where needed. Platform and tree meshes are made once and
 * shared, while floors, walls, water, bridges and bushes are made anew for the size asked.
 * Variation comes from hashed fixed seeds rather than random numbers, so the same input gives the
 * same shape.
 */
#include "game/prefabs/EnvironmentModels.h"

#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/TreeShapes.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

using namespace ModelKit;

// Darkens the faces that do not look up, so tops read as tops under any theme colour.
Mesh ShadeSides(Mesh mesh, float sideFactor) {
  // A normal with y below 0.5 leans more than 60 degrees from straight up, so undersides are
  // darkened along with the sides. The mesh is a copy, and the caller's own is untouched.
  for (size_t i = 0; i < mesh.positions.size(); ++i)
    if (mesh.normals[i].y < 0.5f) mesh.colors[i] = Shade(mesh.colors[i], sideFactor);
  mesh.MarkChanged();
  return mesh;
}

// A square ring of half size `half` with `perSide` points on each side, each
// pulled in a little by its own amount, so the cliff is rocky, not flat.
std::vector<Vector3> RockyRing(float y, float half, int perSide, float roughness, uint32_t seed) {
  std::vector<Vector3> ring;
  const Vector2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  for (int side = 0; side < 4; ++side) {
    const Vector2 a = corners[side], b = corners[(side + 1) % 4];
    for (int i = 0; i < perSide; ++i) {
      // The index stops short of the next corner, which the following side adds as its first
      // point, so no corner appears twice: 6 per side gives 24 points.
      const Vector2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(perSide));
      // Scales the point towards the centre axis. A roughness of 0.05 keeps it between 95 and 100
      // percent of its distance, so the ring never grows past the given half size.
      const float pull = 1 - roughness * Hash01(seed + static_cast<uint32_t>(side * perSide + i));
      ring.emplace_back(p.x * pull, y, p.y * pull);
    }
  }
  return ring;
}

std::shared_ptr<Mesh> MakeCliffMesh() {
  MeshBuilder cliff("PlatformCliff");
  const int perSide = 6;
  // Two bands, because they differ in colour. The ring at -0.85 is repeated in both with the same
  // size, roughness and seed, so their edges meet exactly. The top ring has no roughness and
  // begins just above the slab's underside at -0.3, which hides the seam.
  cliff.Add(
      Loft({RockyRing(-0.29f, 0.497f, perSide, 0.0f, 1), RockyRing(-0.85f, 0.485f, perSide, 0.025f, 40)}, false, false),
      Vector3(0), Rgb(0x9C7A5B));
  cliff.Add(Loft({RockyRing(-0.85f, 0.485f, perSide, 0.025f, 40), RockyRing(-1.6f, 0.46f, perSide, 0.04f, 80),
                  RockyRing(-2.6f, 0.42f, perSide, 0.05f, 120)},
                 false, true),
            Vector3(0), Rgb(0x7D6B60));
  return cliff.Build();
}

std::shared_ptr<Mesh> MakePlatformTopMesh() {
  Mesh top = ShadeSides(Shapes::Box({1, 0.3f, 1}), 0.8f);
  Mesh placed("PlatformTop");
  // Lowered by half its thickness, so the walking surface lies at y = 0.
  placed.Append(top, Shapes::Place({0, -0.15f, 0}));
  return std::make_shared<Mesh>(std::move(placed));
}

// ---- trees ----

const Vector4 kBark = Rgb(0x8D6E63);

std::shared_ptr<Mesh> RoundTree() {
  MeshBuilder b("TreeRound");
  b.Add(Frustum(0.17f, 0.11f, 1.2f, 6), {0, 0.6f, 0}, kBark);
  b.Add(Shapes::Sphere(0.85f, 8, 6), {0, 1.75f, 0}, Rgb(0x5DAE3F));
  b.Add(Shapes::Sphere(0.6f, 7, 5), {0.5f, 1.45f, 0.2f}, Rgb(0x6CBF48));
  b.Add(Shapes::Sphere(0.55f, 7, 5), {-0.45f, 1.5f, -0.25f}, Rgb(0x4E9F36));
  b.Add(Shapes::Sphere(0.45f, 7, 5), {0.1f, 2.35f, -0.1f}, Rgb(0x78C850));
  return b.Build();
}

// Three overlapping seven-sided cones, turned 20 degrees from one to the next so that their edges
// do not line up.
void AddPineTiers(MeshBuilder& b, bool snowy) {
  const float radius[3] = {1.0f, 0.8f, 0.56f};
  const float height[3] = {1.1f, 0.95f, 0.85f};
  const float y[3] = {1.05f, 1.7f, 2.3f};
  const Vector4 green[3] = {Rgb(0x2E7D32), Rgb(0x388E3C), Rgb(0x43A047)};
  for (int i = 0; i < 3; ++i) {
    b.Add(Shapes::Cone(radius[i], height[i], 7), {0, y[i], 0}, snowy ? Shade(green[i], 0.85f) : green[i],
          {0, 20.0f * static_cast<float>(i), 0});
    // The snow has to lie outside the green cone. At its lower rim it has 0.78 of the tier's
    // radius, where the green has narrowed to about 0.54. It shares the tier's turn, so the facets
    // match.
    if (snowy)
      b.Add(Shapes::Cone(radius[i] * 0.78f, height[i] * 0.55f, 7), {0, y[i] + height[i] * 0.24f, 0}, Rgb(0xF4F8FC),
            {0, 20.0f * static_cast<float>(i), 0});
  }
}

std::shared_ptr<Mesh> PineTree(bool snowy) {
  MeshBuilder b(snowy ? "TreeSnowy" : "TreePine");
  b.Add(Frustum(0.16f, 0.1f, 0.8f, 6), {0, 0.4f, 0}, kBark);
  AddPineTiers(b, snowy);
  return b.Build();
}

std::shared_ptr<Mesh> PalmTree() {
  MeshBuilder b("TreePalm");
  // A trunk of short rings leaning a little more at every ring.
  Vector3 at(0, 0, 0);
  float lean = 0;
  for (int i = 0; i < 7; ++i) {
    const float r = 0.18f - 0.012f * static_cast<float>(i);
    const Vector4 tone = i % 2 == 0 ? Rgb(0xC8A165) : Rgb(0xB38B52);
    // The ring is raised by half its height before the lean is applied, so it tilts about its
    // foot. Rings are 0.42 long but step 0.4, and the overlap closes the joints as the lean grows
    // from 0 to 27 degrees. After the loop, at marks the crown.
    b.Add(Frustum(r, r - 0.02f, 0.42f, 6), Shapes::Place(at, {lean, 0, 0}) * Shapes::Place({0, 0.21f, 0}), tone);
    at += Vector3(0, 0.4f * std::cos(lean * Math::kDeg2Rad), 0.4f * std::sin(lean * Math::kDeg2Rad));
    lean += 4.5f;
  }
  // Fronds: a part rising out of the crown, then a longer part drooping.
  const Mesh inner = Loft({RectY(0, 0.12f, 0.02f), RectY(0.6f, 0.22f, 0.02f)});
  const Mesh outer = Loft({RectY(0, 0.22f, 0.02f), RectY(0.9f, 0.03f, 0.01f)});
  for (int i = 0; i < 7; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / 7.0f + 10;
    const Vector4 tone = i % 2 == 0 ? Rgb(0x43A047) : Rgb(0x66BB6A);
    const Matrix4 base = Shapes::Place(at, {0, yaw, 0}) * Shapes::Place(Vector3(0), {65, 0, 0});
    b.Add(inner, base, tone);
    // The outer part starts where the inner one ends, 0.6 along it, and bends 45 degrees further.
    // That makes 65 + 45 = 110 degrees from upright, so the tip hangs 20 degrees below level.
    b.Add(outer, base * Shapes::Place({0, 0.6f, 0}, {45, 0, 0}), Shade(tone, 0.92f));
  }
  for (int i = 0; i < 3; ++i) {
    const Vector3 dir = Math::DirectionOfYaw(120.0f * static_cast<float>(i) + 30);
    b.Add(Shapes::Sphere(0.11f, 6, 4), at + dir * 0.14f - Vector3(0, 0.1f, 0), Rgb(0x6D4C41));
  }
  return b.Build();
}

std::shared_ptr<Mesh> BareTree() {
  MeshBuilder b("TreeBare");
  const Vector4 bark = Rgb(0x6D4C41);
  b.Add(Frustum(0.18f, 0.1f, 1.5f, 6), {0, 0.75f, 0}, bark);
  // Branches fanning out of the trunk, the last leaves of autumn at their ends.
  const Vector4 leaves[3] = {Rgb(0xE67E22), Rgb(0xD35400), Rgb(0xF1C40F)};
  for (int i = 0; i < 5; ++i) {
    const float yaw = 72.0f * static_cast<float>(i) + 15;
    const float y = 1.1f + 0.15f * static_cast<float>(i % 3);
    const float length = 0.8f + 0.25f * Hash01(static_cast<uint32_t>(i) + 31);
    // Leans the branch 48 degrees from the trunk after turning it to its own side. The frustum is
    // then shifted by half its length, so its thick end stays in the trunk.
    const Matrix4 branch = Shapes::Place({0, y, 0}, {0, yaw, 0}) * Shapes::Place(Vector3(0), {48, 0, 0});
    b.Add(Frustum(0.07f, 0.03f, length, 5), branch * Shapes::Place({0, length * 0.5f, 0}), bark);
    const Vector3 tip = Vector3(branch * Vector4(0, length, 0, 1));
    // The second branch is left bare. The others carry their leaves at the far end of the wood,
    // found by sending that point through the branch's matrix.
    if (i != 1) b.Add(Shapes::Sphere(0.32f + 0.12f * Hash01(static_cast<uint32_t>(i) + 51), 6, 4), tip, leaves[i % 3]);
  }
  b.Add(Shapes::Sphere(0.42f, 7, 5), {0, 1.95f, 0}, leaves[0]);
  return b.Build();
}

const std::array<std::shared_ptr<Mesh>, kTreeShapeCount>& TreeLibrary() {
  // Built on the first call and shared from then on. The position in this list is the shape number
  // that TreeMesh takes.
  static const std::array<std::shared_ptr<Mesh>, kTreeShapeCount> trees = {RoundTree(), PineTree(false), PalmTree(),
                                                                           BareTree(), PineTree(true)};
  return trees;
}

// ---- bushes ----

std::shared_ptr<Mesh> BushMesh(float width, float length) {
  MeshBuilder b("Bush");
  // The footprint is split into cells of about 0.9: a width of 2 gives 2 cells of 1.0, and a very
  // narrow bush still gets one.
  const int nx = std::max(1, static_cast<int>(std::lround(width / 0.9f)));
  const int nz = std::max(1, static_cast<int>(std::lround(length / 0.9f)));
  const float cellX = width / static_cast<float>(nx), cellZ = length / static_cast<float>(nz);
  // Clumps of about a cell each, spilling at most ~0.15 m past the footprint.
  const float radius = 0.5f * std::min(cellX, cellZ) + 0.15f;
  const Vector4 greens[3] = {Rgb(0x3FA34D), Rgb(0x4CB85C), Rgb(0x2E8B3E)};
  uint32_t seed = 7;
  for (int ix = 0; ix < nx; ++ix) {
    for (int iz = 0; iz < nz; ++iz) {
      const float x = -width * 0.5f + cellX * (static_cast<float>(ix) + 0.5f);
      const float z = -length * 0.5f + cellZ * (static_cast<float>(iz) + 0.5f);
      const float jx = (Hash01(++seed) - 0.5f) * 0.1f, jz = (Hash01(++seed) - 0.5f) * 0.1f;
      const float r = radius * (0.85f + 0.15f * Hash01(++seed));
      // The clump is flattened to 0.85 of its height but centred at 0.78 of its radius, so it
      // sinks slightly into the ground and shows no gap beneath.
      b.Add(Shapes::Sphere(r, 8, 5), {x + jx, r * 0.78f, z + jz}, greens[(ix + iz) % 3], {0, 40.0f * Hash01(++seed), 0},
            {1, 0.85f, 1});
      if (Hash01(++seed) < 0.55f) {
        const Vector4 flower = Hash01(++seed) < 0.5f ? Rgb(0xFF8FB1) : Rgb(0xFFE066);
        const Vector3 dir = Math::DirectionOfYaw(360.0f * Hash01(++seed));
        b.Add(Shapes::Box(Vector3(0.13f)), Vector3(x + dir.x * r * 0.7f, r * 1.2f, z + dir.z * r * 0.7f), flower,
              {0, 45, 45});
      }
    }
  }
  return b.Build();
}

// ---- bridge ----

void AddRope(MeshBuilder& b, const Vector3& from, const Vector3& to, float sag, const Vector4& color) {
  constexpr int kPieces = 4;
  // A parabola that is 0 at both ends and sag in the middle, so the rope meets the posts. With a
  // sag of 0.12 it hangs 0.09 at a quarter of the way.
  const auto at = [&](float t) { return from + (to - from) * t - Vector3(0, sag * 4 * t * (1 - t), 0); };
  for (int i = 0; i < kPieces; ++i) {
    const Vector3 a = at(static_cast<float>(i) / kPieces), c = at(static_cast<float>(i + 1) / kPieces);
    const Vector3 d = c - a;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Math::kRad2Deg;
    // The box runs along z, so pitch and yaw turn it along the piece. The extra 0.02 of length
    // closes the small gaps at the bends.
    b.Add(Shapes::Box({0.04f, 0.04f, glm::length(d) + 0.02f}), (a + c) * 0.5f, color, {pitch, Math::YawOf(d), 0});
  }
}

}  // namespace

void BuildPlatformModel(Entity& platform, std::shared_ptr<Material> top) {
  static const std::shared_ptr<Mesh> topMesh = MakePlatformTopMesh();
  static const std::shared_ptr<Mesh> cliffMesh = MakeCliffMesh();
  AddRenderer(platform, topMesh, std::move(top));
  AddMeshChild(platform, "Cliff", cliffMesh);
}

void BuildFloorModel(Entity& floor, float width, float length, std::shared_ptr<Material> material) {
  MeshBuilder b("Floor");
  b.Add(ShadeSides(Shapes::Box({width, 0.04f, length}), 0.8f), {0, 0.02f, 0}, Vector4(1));
  AddRenderer(floor, b.Build(), std::move(material));
}

void BuildWallModel(Entity& wall, const Vector3& size, std::shared_ptr<Material> material) {
  MeshBuilder b("Wall");
  // The cap is 0.12 high, or a fifth of the height for walls under 0.6. The body is shortened by
  // the same amount, so the total stays size.y.
  const float cap = std::min(0.12f, size.y * 0.2f);
  b.Add(ShadeSides(Shapes::Box({size.x, size.y - cap, size.z}), 0.84f), {0, (size.y - cap) * 0.5f, 0}, Vector4(1));
  b.Add(ShadeSides(Shapes::Box({size.x + 0.08f, cap, size.z + 0.08f}), 0.93f), {0, size.y - cap * 0.5f, 0}, Vector4(1));
  // A darker strip round the foot. It stands out 0.02 on each side and the cap 0.04, so their
  // faces do not coincide with the body's.
  b.Add(Shapes::Box({size.x + 0.04f, 0.12f, size.z + 0.04f}), {0, 0.06f, 0}, Vector4(0.72f, 0.72f, 0.72f, 1));
  AddRenderer(wall, b.Build(), std::move(material));
}

void BuildWaterModel(Entity& water, float width, float length, std::shared_ptr<Material> material) {
  // About one vertex every 1.5 m: enough for the waves, few enough to stay cheap.
  const int sx = std::clamp(static_cast<int>(width / 1.5f), 1, 200);
  // A length of 30 gives 20 cells. Past a width of 300 or a length of 600 the limits hold and the
  // cells grow larger instead.
  const int sz = std::clamp(static_cast<int>(length / 1.5f), 1, 400);
  auto mesh = std::make_shared<Mesh>(Shapes::Plane(width, length, sx, sz));
  mesh->name = "Water";
  AddRenderer(water, std::move(mesh), std::move(material));
}

void BuildBridgeModel(Entity& bridge, float length, float width) {
  MeshBuilder b("Bridge");
  const Vector4 woods[3] = {Rgb(0xB0814F), Rgb(0xA1724E), Rgb(0xC08F5C)};
  const Vector4 dark = Rgb(0x6D4C41), rope = Rgb(0xE0C9A0);
  // Rounding down makes the planks a little wider rather than leaving a gap at the end: a length
  // of 4 gives 9 planks, spaced 0.444 apart.
  const int planks = std::max(1, static_cast<int>(length / 0.42f));
  const float pitch = length / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i) {
    const auto seed = static_cast<uint32_t>(i * 3 + 1);
    const float z = -length * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
    // The random drop only goes downwards, so plank tops lie at y = 0 or up to 0.012 below it,
    // never above.
    b.Add(Shapes::Box({width + 0.16f, 0.09f, pitch - 0.05f}), {0, -0.045f - 0.012f * Hash01(seed), z}, woods[i % 3],
          {0, (Hash01(seed + 1) - 0.5f) * 4, 0});
  }
  for (float x : {-1.0f, 1.0f})
    b.Add(Shapes::Box({0.16f, 0.16f, length}), {x * (width * 0.5f - 0.3f), -0.17f, 0}, dark);
  // Posts at both ends and about every 2 m, running down into the water.
  const int spans = std::max(1, static_cast<int>(std::lround(length / 2.0f)));
  const float postX = width * 0.5f + 0.04f;
  for (float side : {-1.0f, 1.0f}) {
    // One more post than spans, so both ends have one. The last post has no next one to rope to
    // and is skipped below.
    for (int i = 0; i <= spans; ++i) {
      const float z = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(spans);
      b.Add(Shapes::Cylinder(0.075f, 2.0f, 6), {side * postX, 0.0f, z}, dark);
      b.Add(Shapes::Cone(0.09f, 0.1f, 6), {side * postX, 1.05f, z}, Shade(dark, 0.85f));
      if (i == spans) continue;
      const float next = -length * 0.5f + length * static_cast<float>(i + 1) / static_cast<float>(spans);
      AddRope(b, {side * postX, 0.95f, z}, {side * postX, 0.95f, next}, 0.12f, rope);
      AddRope(b, {side * postX, 0.5f, z}, {side * postX, 0.5f, next}, 0.06f, rope);
    }
  }
  AddRenderer(bridge, b.Build());
}

std::shared_ptr<Mesh> TreeMesh(int treeShape) {
  // An unknown shape number is logged and falls back to shape 0, so the lookup stays in range.
  if (treeShape < 0 || treeShape >= kTreeShapeCount) {
    Log::Warning("No tree shape {} (expected 0 to {}); using {}", treeShape, kTreeShapeCount - 1, kTreeShapeNames[0]);
    treeShape = 0;
  }
  return TreeLibrary()[static_cast<size_t>(treeShape)];
}

void BuildTreeModel(Entity& tree, int treeShape) {
  AddRenderer(tree, TreeMesh(treeShape));
  BlobShadow& shadow = tree.AddComponent<BlobShadow>();
  shadow.radius = 0.9f;
  shadow.opacity = 0.3f;
}

void BuildBushModel(Entity& bush, float width, float length) {
  // The mesh goes on a child named "Leaves" because the animations pose that name, leaving the
  // bush entity's own transform alone.
  AddMeshChild(bush, "Leaves", BushMesh(width, length));
  Animator& animator = AnimatorOf(bush);
  AddBushAnimations(animator);
}

void AddBushAnimations(Animator& animator) {
  const auto rustle = [](float amplitude, float decay) {
    // The amplitude and decay are captured by value, as the pose function outlives this call.
    return [amplitude, decay](Pose& pose, float t) {
      // The swing dies away exponentially: 0.12 with a decay of 4.5 is down to about 0.013 after
      // half a second. The bush gets lower as it widens, and the two widths swing out of step so
      // that it wobbles.
      const float k = amplitude * std::exp(-decay * t);
      const float w = std::sin(2 * Math::kPi * 7 * t);
      pose.Scale("Leaves", {1 + k * w, 1 - 0.8f * k * w, 1 + k * std::sin(2 * Math::kPi * 7 * t + 1.3f)});
      pose.Rotate("Leaves", {0, 0, 30 * k * std::sin(2 * Math::kPi * 5 * t)});
    };
  };
  animator.AddState("Bush", rustle(0.12f, 4.5f));
  animator.AddState("Idle", rustle(0.05f, 7.0f));
}

}  // namespace hb
