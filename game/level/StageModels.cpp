/*
 * Builds the stage pieces' meshes, materials and textures in code, with no asset files. The
 * constructor makes each shared piece once and keeps it behind a shared pointer, so users of a
 * piece share one copy. Tree and Texture look up those pieces by number and by name. MakeMaterial
 * creates a new material on each call but reuses the shared textures.
 */
#include "game/level/StageModels.h"

#include "engine/core/Log.h"
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

constexpr Vector4 kBark{0.45f, 0.30f, 0.18f, 1};
constexpr Vector4 kLeaves{0.22f, 0.55f, 0.24f, 1};
constexpr Vector4 kDarkLeaves{0.12f, 0.40f, 0.22f, 1};
constexpr Vector4 kSnow{0.95f, 0.97f, 1.0f, 1};

std::shared_ptr<Mesh> Shared(Mesh mesh) { return std::make_shared<Mesh>(std::move(mesh)); }

// Makes a new material on each call and leaves the shading at its default, which MakeMaterial then
// overrides.
std::shared_ptr<Material> Lit(std::string name, const Vector4& color) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->color = color;
  return material;
}

using Shapes::Part;
using Shapes::Place;

// The trunk is placed at half its length, 0.5 for 1.0, so the tree stands on y = 0. The pine, bare
// and snowy trees use the same rule, and a changed trunk length needs a changed y.
Mesh RoundTree() {
  return Shapes::Merge({Part{Shapes::Cylinder(0.12f, 1.0f, 6), Place({0, 0.5f, 0}), kBark},
                        Part{Shapes::Sphere(0.65f, 8, 6), Place({0, 1.45f, 0}), kLeaves}},
                       "Tree Round");
}

Mesh PineTree() {
  return Shapes::Merge({Part{Shapes::Cylinder(0.1f, 0.6f, 6), Place({0, 0.3f, 0}), kBark},
                        Part{Shapes::Cone(0.7f, 1.1f, 8), Place({0, 1.05f, 0}), kDarkLeaves},
                        Part{Shapes::Cone(0.5f, 0.9f, 8), Place({0, 1.65f, 0}), kDarkLeaves}},
                       "Tree Pine");
}

// `top` is worked out by hand from the trunk: half of 2.15 tilted by 7 degrees from (0.12, 1.05)
// ends near x = 0.12 + 0.13 = 0.25 and y = 1.05 + 1.07 = 2.12. Changing the trunk's length or tilt
// means moving `top` too, or the fronds come loose.
Mesh PalmTree() {
  // A leaning trunk with fronds spread round its top.
  const Vector3 top{0.25f, 2.1f, 0};
  return Shapes::Merge(
      {Part{Shapes::Cylinder(0.09f, 2.15f, 6), Place({0.12f, 1.05f, 0}, {0, 0, -7}), kBark},
       Part{Shapes::Box({1.5f, 0.05f, 0.3f}), Place(top + Vector3(0.6f, -0.15f, 0), {0, 0, -15}), kLeaves},
       Part{Shapes::Box({1.5f, 0.05f, 0.3f}), Place(top + Vector3(-0.6f, -0.15f, 0), {0, 0, 15}), kLeaves},
       Part{Shapes::Box({0.3f, 0.05f, 1.5f}), Place(top + Vector3(0, -0.15f, 0.6f), {15, 0, 0}), kLeaves},
       Part{Shapes::Box({0.3f, 0.05f, 1.5f}), Place(top + Vector3(0, -0.15f, -0.6f), {-15, 0, 0}), kLeaves}},
      "Tree Palm");
}

Mesh BareTree() {
  return Shapes::Merge({Part{Shapes::Cylinder(0.11f, 1.6f, 6), Place({0, 0.8f, 0}), kBark},
                        Part{Shapes::Cylinder(0.05f, 0.8f, 5), Place({0.25f, 1.5f, 0}, {0, 0, -40}), kBark},
                        Part{Shapes::Cylinder(0.05f, 0.7f, 5), Place({-0.2f, 1.4f, 0.1f}, {20, 0, 40}), kBark},
                        Part{Shapes::Cylinder(0.04f, 0.6f, 5), Place({0, 1.7f, -0.2f}, {-35, 0, 0}), kBark}},
                       "Tree Bare");
}

// The same trunk and cones as PineTree with a white cone added over the tip, so a change to the
// pine's proportions has to be repeated here.
Mesh SnowyTree() {
  return Shapes::Merge({Part{Shapes::Cylinder(0.1f, 0.6f, 6), Place({0, 0.3f, 0}), kBark},
                        Part{Shapes::Cone(0.7f, 1.1f, 8), Place({0, 1.05f, 0}), kDarkLeaves},
                        Part{Shapes::Cone(0.5f, 0.9f, 8), Place({0, 1.65f, 0}), kDarkLeaves},
                        Part{Shapes::Cone(0.28f, 0.45f, 8), Place({0, 1.93f, 0}), kSnow}},
                       "Tree Snowy");
}

// The vertical squash keeps the lower spheres above the ground: the first reaches down to -0.12 -
// 0.42 x 0.9 = -0.498, just inside -0.5.
Mesh BushClump() {
  // In the unit box of the bush's volume: y from -0.5 (the ground) to 0.5.
  return Shapes::Merge(
      {Part{Shapes::Sphere(0.42f, 8, 6), Place({-0.18f, -0.12f, -0.1f}, {0, 0, 0}, {1, 0.9f, 1}), kLeaves},
       Part{Shapes::Sphere(0.4f, 8, 6), Place({0.2f, -0.15f, 0.12f}, {0, 0, 0}, {1, 0.85f, 1}), kLeaves},
       Part{Shapes::Sphere(0.32f, 8, 6), Place({0.02f, 0.08f, 0}), kDarkLeaves}},
      "Bush");
}

Mesh PlankDeck() {
  // Eight planks across a deck of unit length, with narrow gaps between them.
  Mesh deck("Planks");
  constexpr int kPlanks = 8;
  constexpr float kStep = 1.0f / kPlanks;
  for (int i = 0; i < kPlanks; ++i) {
    // The centre of plank i: with a step of 0.125 they run from -0.4375 to 0.4375, so the deck is
    // centred on z = 0.
    const float z = -0.5f + kStep * (static_cast<float>(i) + 0.5f);
    const float shade = i % 2 == 0 ? 1.0f : 0.9f;
    // Each plank fills 0.88 of its step, 0.11 of 0.125, which leaves gaps of 0.015. Lowering the
    // box by half its height puts the walking surface at y = 0.
    deck.Append(Shapes::Box({1, 0.1f, kStep * 0.88f}), Place({0, -0.05f, z}), Vector4(shade, shade, shade, 1));
  }
  deck.MarkChanged();
  return deck;
}

// A 64 x 64 picture repeated across a surface; its texels multiply the colour.
std::shared_ptr<CpuTexture> MakeTexture(bool tiles) {
  auto texture = std::make_shared<CpuTexture>();
  texture->width = texture->height = 64;
  texture->repeat = true;
  texture->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      float value;
      if (tiles) {
        // The seam is drawn on only two edges, because the picture repeats and the neighbouring
        // copy supplies the other two. Drawing all four would double the line's width.
        const bool seam = x < 2 || y < 2;
        value = seam ? 0.82f : 1.0f;
      } else {
        // The grain is a hash of the texel's position rather than a random number, so it is the
        // same on every run. Unsigned arithmetic makes the overflow well defined.
        uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
        h ^= h >> 13;
        h *= 0x5BD1E995u;
        h ^= h >> 15;
        // The remainder is 0 to 12, so the value runs from 0.88 to 1.00 and the byte from 224 to
        // 255: a light grain that barely darkens the colour.
        value = 0.88f + static_cast<float>((h >> 8) % 13) * 0.01f;
      }
      const auto byte = static_cast<uint8_t>(std::lround(value * 255));
      uint8_t* texel = &texture->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
      texel[0] = texel[1] = texel[2] = byte;
      texel[3] = 255;
    }
  }
  return texture;
}

}  // namespace

// Two orders matter here. The position in trees_ is the shape number that Tree takes, and
// textures_ must follow kStageTextureNames, since Texture pairs the two by index.
StageModels::StageModels()
    : box_(Shared(Shapes::Box({1, 1, 1}))),
      cylinder_(Shared(Shapes::Cylinder(0.5f, 1, 16))),
      bush_(Shared(BushClump())),
      planks_(Shared(PlankDeck())),
      endRing_(Shared(Shapes::Cylinder(0.6f, 0.04f, 20))),
      trees_{Shared(RoundTree()), Shared(PineTree()), Shared(PalmTree()), Shared(BareTree()), Shared(SnowyTree())},
      platformMat_(Lit("Platform", {0.55f, 0.78f, 0.25f, 1})),
      floorMat_(Lit("Floor", {0.85f, 0.77f, 0.6f, 1})),
      wallMat_(Lit("Wall", {0.65f, 0.66f, 0.68f, 1})),
      painted_(Lit("Painted", {1, 1, 1, 1})),
      wood_(Lit("Wood", {0.72f, 0.5f, 0.3f, 1})),
      decoration_(Lit("Decoration", {0.62f, 0.25f, 0.7f, 1})),
      marker_(std::make_shared<Material>()),
      textures_{MakeTexture(true), MakeTexture(false)} {
  marker_->name = "End";
  marker_->shading = Shading::Unlit;
  marker_->color = {1.0f, 0.92f, 0.25f, 0.8f};
  marker_->transparent = true;
}

const std::shared_ptr<Mesh>& StageModels::Tree(int shape) const {
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: with five shapes, -1 gives 4 and 7 gives 2.
  const int index = ((shape % kTreeShapeCount) + kTreeShapeCount) % kTreeShapeCount;
  return trees_[static_cast<size_t>(index)];
}

// Returns null for an unknown name, which MakeMaterial reports.
std::shared_ptr<CpuTexture> StageModels::Texture(std::string_view name) const {
  for (size_t i = 0; i < kStageTextureNames.size(); ++i)
    if (kStageTextureNames[i] == name) return textures_[i];
  return nullptr;
}

std::shared_ptr<Material> StageModels::MakeMaterial(const MaterialData& data, std::string name, Shading shading) const {
  std::shared_ptr<Material> material = Lit(std::move(name), data.color);
  material->shading = shading;
  // Transparency follows from the colour's alpha alone; an alpha of exactly 1 stays opaque.
  material->transparent = data.color.w < 1;
  if (!data.texture.empty()) {
    material->texture = Texture(data.texture);
    // An unknown texture is logged and the material is still returned, without one. The message
    // uses material->name because `name` has been moved from by now.
    if (!material->texture)
      Log::Error("Material {}: no texture named \"{}\"; drawn in plain colour", material->name, data.texture);
  }
  return material;
}

}  // namespace hb
