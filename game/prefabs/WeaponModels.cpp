/*
 * Builds the meshes of swords and throwing weapons out of boxes, cylinders, spheres and lofts, and
 * the animated sword pickup. Swords are made on request by BladeMesh, with the blade along +y.
 * Throwing weapons point along +z and come from a library built on first use, from which
 * BuildThrowWeaponModel gives the chosen shared mesh to an entity. The pickup keeps its own meshes
 * in function statics, so repeated pickups share them as well.
 */
#include "game/prefabs/WeaponModels.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "game/prefabs/ModelKit.h"

#include <cmath>

namespace hb {
namespace {

using namespace ModelKit;

const Vector4 kSteel = Rgb(0xDCE3EA);

// Handle, guard, blade and point are laid end to end along +z, with the grip around the origin.
// The dual knife and the dagger reuse this mesh.
std::shared_ptr<Mesh> KnifeMesh(const std::string& name, float length, const Vector4& handle, const Vector4& guard) {
  MeshBuilder b(name);
  b.Add(Shapes::Box({0.04f, 0.04f, 0.13f}), {0, 0, -0.01f}, handle);
  b.Add(Shapes::Box({0.1f, 0.03f, 0.03f}), {0, 0, 0.07f}, guard);
  // The blade starts at z = 0.085 and is centred half its length further on: a length of 0.2 runs
  // to 0.285, and the point adds another 0.09.
  b.Add(Shapes::Box({0.055f, 0.014f, length}), {0, 0, 0.085f + length * 0.5f}, kSteel);
  // The first section has the blade's half width and half thickness, so the joint is flush, and
  // the second shrinks to nothing. The loft grows along +y, and the 90 degree pitch turns it to
  // +z.
  b.Add(Loft({RectY(0, 0.0275f, 0.007f), RectY(0.09f, 0, 0)}, false, false),
        Shapes::Place({0, 0, 0.085f + length}, {90, 0, 0}), kSteel);
  return b.Build();
}

std::shared_ptr<Mesh> ShurikenMesh() {
  MeshBuilder b("Shuriken");
  for (int i = 0; i < 4; ++i) {
    // A flat blade from the hub out to a point, lying in the xz plane.
    const Mesh blade = Loft({RectY(0, 0.05f, 0.008f), RectY(0.18f, 0, 0)}, true, false);
    // The pitch lays the blade flat and the yaw spreads the four at 45, 135, 225 and 315 degrees.
    b.Add(blade, Shapes::Place(Vector3(0), {90, 90.0f * static_cast<float>(i) + 45, 0}), Rgb(0xB0BEC5));
  }
  b.Add(Shapes::Cylinder(0.06f, 0.024f, 8), Vector3(0), Rgb(0x455A64));
  return b.Build();
}

std::shared_ptr<Mesh> MeatMesh() {
  MeshBuilder b("Meat");
  b.Add(Shapes::Sphere(0.13f, 8, 6), {0, 0, 0.16f}, Rgb(0xB5563A), Vector3(0), {1, 0.85f, 1.25f});
  b.Add(Shapes::Sphere(0.1f, 8, 5), {0, 0.02f, 0.2f}, Rgb(0xD9774F), Vector3(0), {0.9f, 0.75f, 1.0f});
  b.Add(Shapes::Cylinder(0.03f, 0.16f, 6), {0, 0, -0.01f}, Rgb(0xF5F0E1), {90, 0, 0});
  for (float x : {-0.03f, 0.03f}) b.Add(Shapes::Sphere(0.035f, 6, 4), {x, 0, -0.09f}, Rgb(0xF5F0E1));
  return b.Build();
}

std::shared_ptr<Mesh> DualKnifeMesh() {
  MeshBuilder b("DualKnife");
  const auto knife = KnifeMesh("DualKnifeBlade", 0.22f, Rgb(0x37474F), Rgb(0xF2C94C));
  // The yaw grows with the offset, 6 degrees outwards on each side, so the two blades spread
  // apart. KnifeMesh has already coloured the pieces, so white is passed.
  for (float x : {-0.06f, 0.06f}) b.Add(*knife, {x, 0, 0}, Vector4(1), {0, x * 100, 0});
  return b.Build();
}

std::shared_ptr<Mesh> DaggerMesh() {
  MeshBuilder b("Dagger");
  b.Add(*KnifeMesh("DaggerBlade", 0.26f, Rgb(0x7B1FA2), Rgb(0xF2C94C)), Vector3(0), Vector4(1));
  b.Add(Shapes::Box({0.035f, 0.035f, 0.035f}), {0, 0.02f, 0.07f}, Rgb(0xE53935), {0, 45, 45});
  b.Add(Shapes::Sphere(0.03f, 6, 4), {0, 0, -0.09f}, Rgb(0xF2C94C));
  return b.Build();
}

std::shared_ptr<Mesh> AxeMesh() {
  MeshBuilder b("Axe");
  b.Add(Shapes::Box({0.045f, 0.045f, 0.46f}), {0, 0, 0.12f}, Rgb(0x8D6E63));
  b.Add(Loft({RectY(0, 0.06f, 0.02f), RectY(0.17f, 0.11f, 0.012f)}), Shapes::Place({0.02f, 0, 0.3f}, {0, 0, -90}),
        kSteel);
  b.Add(Shapes::Box({0.06f, 0.06f, 0.09f}), {0, 0, 0.3f}, Rgb(0x546E7A));
  return b.Build();
}

// The order must match kThrowWeaponNames. The size comes from that list, so a name added without a
// mesh here would leave an empty pointer at the end.
const std::array<std::shared_ptr<Mesh>, kThrowWeaponNames.size()>& ThrowWeaponLibrary() {
  static const std::array<std::shared_ptr<Mesh>, kThrowWeaponNames.size()> meshes = {
      KnifeMesh("Knife", 0.2f, Rgb(0x263238), Rgb(0x90A4AE)),
      ShurikenMesh(),
      MeatMesh(),
      DualKnifeMesh(),
      DaggerMesh(),
      AxeMesh()};
  return meshes;
}

}  // namespace

std::shared_ptr<Mesh> BladeMesh(const std::string& name, Blade blade, bool sheathed, const Vector4& grip,
                                const Vector4& guard) {
  const Vector4 steel = kSteel;
  MeshBuilder b(name);
  // Bamboo returns early: it ignores sheathed and both colours, as it has neither guard nor
  // scabbard.
  if (blade == Blade::Bamboo) {
    const Vector4 stalk = Rgb(0x7CB342);
    b.Add(Shapes::Cylinder(0.03f, 0.86f, 6), {0, 0.3f, 0}, stalk);
    for (float y : {-0.08f, 0.16f, 0.42f, 0.68f}) b.Add(Shapes::Cylinder(0.037f, 0.025f, 6), {0, y, 0}, Rgb(0x558B2F));
    b.Add(Shapes::Box({0.16f, 0.012f, 0.05f}), {0.07f, 0.64f, 0}, Rgb(0x9CCC65), {0, 20, 30});
    b.Add(Shapes::Box({0.13f, 0.012f, 0.045f}), {-0.06f, 0.55f, 0}, Rgb(0x9CCC65), {0, -25, -35});
    return b.Build();
  }
  const bool katana = blade == Blade::Katana;
  b.Add(Shapes::Sphere(0.035f, 6, 4), {0, katana ? -0.14f : -0.1f, 0}, guard);
  b.Add(Shapes::Cylinder(0.026f, katana ? 0.22f : 0.16f, 6), {0, katana ? -0.03f : -0.01f, 0}, grip);
  if (katana)
    b.Add(Shapes::Cylinder(0.06f, 0.02f, 8), {0, 0.09f, 0}, guard);
  else
    b.Add(Shapes::Box({0.19f, 0.035f, 0.06f}), {0, 0.085f, 0}, guard);
  // With the 0.1 base and the 0.1 point, a bare katana ends at y = 0.86 and the other steel blades
  // at 0.76.
  const float width = katana ? 0.045f : 0.075f;
  const float length = katana ? 0.66f : 0.56f;
  const float base = 0.1f;
  // A sheathed sword gets the scabbard in place of the blade, not around it. The scabbard starts
  // at the same base and is 3 cm wider; a katana's reaches y = 0.82.
  if (sheathed) {
    const Vector4 scabbard = blade == Blade::Jagged ? Rgb(0x212121) : (katana ? Rgb(0x1B1B1B) : Rgb(0x5D4037));
    b.Add(Shapes::Box({width + 0.03f, length + 0.06f, 0.04f}), {0, base + (length + 0.06f) * 0.5f, 0}, scabbard);
    b.Add(Shapes::Box({width + 0.04f, 0.05f, 0.05f}), {0, base + length + 0.04f, 0}, guard);
    return b.Build();
  }
  const Vector4 metal = blade == Blade::Jagged ? Rgb(0x455A64) : steel;
  b.Add(Shapes::Box({width, length, 0.018f}), {0, base + length * 0.5f, 0}, metal);
  // The point begins with the blade's own half width and half thickness, so no step shows, and
  // narrows to nothing 0.1 further up.
  b.Add(Loft({RectY(base + length, width * 0.5f, 0.009f), RectY(base + length + 0.1f, 0, 0)}, false, false), Vector3(0),
        metal);
  if (blade == Blade::Jagged) {
    // Three teeth sit on the +x edge at y = 0.25, 0.40 and 0.55; the 45 degree roll turns a corner
    // of each box outwards.
    for (int i = 0; i < 3; ++i)
      b.Add(Shapes::Box(Vector3(0.045f, 0.045f, 0.016f)),
            {width * 0.5f, base + 0.15f + 0.15f * static_cast<float>(i), 0}, Rgb(0xFF7A1A), {0, 0, 45});
  } else {
    // The darker strip is 3 mm thicker than the blade, so it stands out on both faces.
    b.Add(Shapes::Box({width * 0.22f, length * 0.85f, 0.021f}), {0, base + length * 0.47f, 0}, Shade(steel, 0.82f));
  }
  return b.Build();
}

void BuildSwordPickupModel(Entity& pickup) {
  static const std::shared_ptr<Mesh> sword =
      BladeMesh("PickupSword", Blade::Sword, false, Rgb(0x6D4C41), Rgb(0xF2C94C));
  static const std::shared_ptr<Mesh> stone = [] {
    MeshBuilder b("PickupStone");
    b.Add(Shapes::Sphere(0.42f, 7, 4), {0, 0.08f, 0}, Rgb(0x9EA7AD), Vector3(0), {1, 0.45f, 0.9f});
    b.Add(Shapes::Sphere(0.2f, 6, 4), {0.3f, 0.05f, 0.15f}, Rgb(0x8A949A), Vector3(0), {1, 0.6f, 1});
    return b.Build();
  }();
  static const std::shared_ptr<Mesh> glow = [] {
    MeshBuilder b("PickupGlow");
    b.Add(Torus(0.62f, 0.5f, 0.02f, 20), {0, 0.03f, 0}, {1, 0.9f, 0.35f, 0.8f});
    b.Add(Shapes::Cylinder(0.5f, 0.01f, 20), {0, 0.02f, 0}, {1, 0.9f, 0.45f, 0.3f});
    return b.Build();
  }();
  AddMeshChild(pickup, "Stone", stone);
  // The ring and the disc have alpha below 1, so they need the blending material.
  AddMeshChild(pickup, "Glow", glow, Vector3(0), Vector3(0), GlowBlendMaterial());
  // The animation drives this entity, while the flip and the scale belong to the Blade child,
  // where the pose does not touch them.
  Entity& hover = AddChild(pickup, "Sword", {0, 1.3f, 0});
  // Turned point down and scaled by 1.3, the 0.76 blade ends about 0.31 above the ground, just
  // over the stone's top at 0.27.
  AddMeshChild(hover, "Blade", sword, Vector3(0), {180, 0, 0}).GetTransform().SetLocalScale(Vector3(1.3f));

  Animator& animator = AnimatorOf(pickup);
  animator.AddState("Idle", [](Pose& pose, float t) {
    pose.Move("Sword", {0, 0.12f * std::sin(2 * Math::kPi * 0.6f * t), 0});
    pose.Rotate("Sword", {0, 90 * t, 0});
  });
  animator.Play("Idle");
}

void BuildThrowWeaponModel(Entity& weapon, int weaponIndex) {
  const auto count = static_cast<int>(kThrowWeaponNames.size());
  if (weaponIndex < 0 || weaponIndex >= count) {
    Log::Warning("No throwing weapon {} (expected 0 to {}); using the {}", weaponIndex, count - 1,
                 kThrowWeaponNames[0]);
    weaponIndex = 0;
  }
  // The renderer goes on the weapon entity itself, not on a child, and shares the library's mesh.
  AddRenderer(weapon, ThrowWeaponLibrary()[static_cast<size_t>(weaponIndex)]);
}

}  // namespace hb
