#include "game/prefabs/MerchantModel.h"

#include "engine/render/Shapes.h"
#include "game/prefabs/ModelKit.h"

#include <memory>

namespace hb {
namespace {

using namespace ModelKit;

std::shared_ptr<Mesh> MakeMerchantMesh() {
  const Vector4 skin = Rgb(0xE8B98F), robe = Rgb(0x2E8C7A), hood = Rgb(0x1F6357), sash = Rgb(0xF2B134);
  const Vector4 pack = Rgb(0x8A5A36), strap = Rgb(0x5B3A22), eyes = Rgb(0x2A1E36), beard = Rgb(0xEDE6DA);
  const Vector4 wood = Rgb(0xA8743F), cloth = Rgb(0xE04F5F), stripe = Rgb(0xFFF1D6);
  MeshBuilder m("Merchant");

  // The trader, a little behind the stall (-z).
  const float back = -0.55f;
  m.Add(Frustum(0.34f, 0.22f, 0.9f, 8), {0, 0.0f, back}, robe);  // long robe
  m.Add(Shapes::Box({0.46f, 0.08f, 0.34f}), {0, 0.55f, back}, sash);
  m.Add(TaperedBox({0.42f, 0.4f, 0.3f}, {1.1f, 0.9f}), {0, 0.8f, back}, robe);
  m.Add(Shapes::Sphere(0.2f, 10, 7), {0, 1.2f, back}, skin);
  for (float x : {-0.07f, 0.07f}) m.Add(Shapes::Box({0.04f, 0.06f, 0.03f}), {x, 1.24f, back + 0.18f}, eyes);
  m.Add(Shapes::Cone(0.13f, 0.2f, 6), {0, 1.08f, back + 0.12f}, beard, {200, 0, 0});
  m.Add(Dome(0.24f, 100, 10, 4), {0, 1.2f, back}, hood, {-20, 0, 0});
  m.Add(Shapes::Cone(0.12f, 0.22f, 6), {0, 1.42f, back - 0.1f}, hood, {-40, 0, 0});  // hood's tip
  for (float side : {-1.0f, 1.0f})                                                   // arms resting on the counter
    m.Add(Shapes::Capsule(0.06f, 0.42f, 8, 6), {side * 0.25f, 0.78f, back + 0.2f}, robe, {60, 0, side * -10});

  // The pack, towering over his shoulders.
  m.Add(Shapes::Box({0.5f, 0.7f, 0.34f}), {0, 1.05f, back - 0.34f}, pack);
  m.Add(Shapes::Cylinder(0.14f, 0.56f, 8), {0, 1.48f, back - 0.34f}, Rgb(0xC9A36B), {0, 0, 90});  // bedroll
  for (float x : {-0.14f, 0.14f}) m.Add(Shapes::Box({0.05f, 0.5f, 0.04f}), {x, 1.0f, back - 0.15f}, strap);
  m.Add(Shapes::Sphere(0.08f, 6, 4), {0.28f, 0.8f, back - 0.34f}, sash);  // a pot hung on the side

  // The stall: a counter on four legs, and a striped awning on two poles
  // over his pack, so that he shows under it from the stage camera.
  m.Add(Shapes::Box({1.3f, 0.1f, 0.5f}), {0, 0.72f, 0}, wood);
  m.Add(Shapes::Box({1.2f, 0.5f, 0.04f}), {0, 0.45f, 0.24f}, cloth);
  for (float x : {-0.6f, 0.6f})
    for (float z : {-0.2f, 0.2f}) m.Add(Shapes::Box({0.07f, 0.7f, 0.07f}), {x, 0.35f, z}, wood);
  for (float x : {-0.62f, 0.62f}) m.Add(Shapes::Box({0.06f, 2.1f, 0.06f}), {x, 1.05f, -1.2f}, wood);
  for (int i = 0; i < 5; ++i)
    m.Add(Shapes::Box({0.28f, 0.05f, 0.6f}), {-0.56f + i * 0.28f, 2.0f, -1.0f}, i % 2 == 0 ? cloth : stripe,
          {-14, 0, 0});

  // Wares on the counter: a knife, a potion, a coin pile.
  m.Add(Shapes::Box({0.34f, 0.03f, 0.07f}), {-0.35f, 0.79f, 0.05f}, Rgb(0xC8D2DC), {0, 20, 0});
  m.Add(Shapes::Sphere(0.09f, 8, 6), {0.05f, 0.86f, 0.02f}, Rgb(0x8E6BFF));
  m.Add(Shapes::Cylinder(0.03f, 0.08f, 6), {0.05f, 0.97f, 0.02f}, Rgb(0x8E6BFF));
  for (int i = 0; i < 3; ++i) m.Add(Shapes::Cylinder(0.08f, 0.03f, 10), {0.38f, 0.79f + i * 0.035f, 0.03f}, sash);
  return m.Build();
}

}  // namespace

void BuildMerchantModel(Entity& root) {
  static const std::shared_ptr<Mesh> mesh = MakeMerchantMesh();
  AddMeshChild(root, "MerchantModel", mesh);
}

}  // namespace hb
