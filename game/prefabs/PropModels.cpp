/*
 * Builds the looks of walls, doors, coins, the exit blockage, the end marker and decorations out
 * of primitive shapes. Each builder merges its still parts into one mesh, and gives parts that
 * move or glow a named child of their own. The animation states find those children by name, so
 * the strings in the builders and in the states must match. Models that depend on a size are built
 * anew on each call, while the coin and end marker keep their meshes in function statics shared by
 * every instance.
 */
#include "game/prefabs/PropModels.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "game/prefabs/FigureMotion.h"
#include "game/prefabs/ModelKit.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

using namespace ModelKit;
using FigureMotion::Smooth;

// Gold sparkles rising gently over a `radius` footprint, for as long as the entity is shown.
void AddHintSparkles(Entity& entity, float radius) {
  ParticleSystem& sparkles = entity.AddComponent<ParticleSystem>();
  sparkles.looping = true;
  sparkles.duration = 1;
  // At 7 a second and at most 1.3 seconds of life, about 9 are alive at once, well below
  // maxParticles.
  sparkles.emissionRate = 7;
  sparkles.maxParticles = 24;
  sparkles.startLifetime = {0.8f, 1.3f};
  sparkles.startSpeed = {0.3f, 0.7f};
  sparkles.startSize = {0.08f, 0.15f};
  sparkles.startColor = {Rgb(0xFFE066), Rgb(0xFFFFFF)};
  sparkles.radius = radius;
  sparkles.spreadAngle = 15;
  sparkles.endSize = 0.3f;
}

// Rgb reads no other global, so these can be set up at program start whatever the order of the
// source files.
const Vector4 kWood = Rgb(0xC68642), kWoodDark = Rgb(0x8D5A2B), kIron = Rgb(0x546E7A);

}  // namespace

void BuildMoveableWallModel(Entity& wall, const Vector3& size) {
  MeshBuilder b("MoveableWall");
  // The 12% limits keep the frame in proportion on small walls: 2 by 1.5 gives 0.14, 1 by 1 gives
  // 0.12. The two sides together never take more than 24% of the width or height.
  const float frame = std::min({0.14f, size.x * 0.12f, size.y * 0.12f});
  const float depth = size.z;
  // Boards across, slightly different tones, set a little behind the frame.
  const int boards = std::max(2, static_cast<int>(std::lround(size.y / 0.4f)));
  // A height of 1.5 gives lround(3.75) = 4 boards of (1.5 - 0.28) / 4 = 0.305 each, drawn 0.03
  // lower to leave a gap.
  const float boardHeight = (size.y - 2 * frame) / static_cast<float>(boards);
  for (int i = 0; i < boards; ++i) {
    // The factor lies between 0.92 and 1.04 and depends only on the board's index, so a rebuilt
    // wall looks the same.
    const Vector4 tone = Shade(kWood, 0.92f + 0.12f * Hash01(static_cast<uint32_t>(i) + 3));
    b.Add(Shapes::Box({size.x - 2 * frame, boardHeight - 0.03f, depth * 0.7f}),
          {0, frame + boardHeight * (static_cast<float>(i) + 0.5f), 0}, tone);
  }
  // The frame and a diagonal brace on both faces.
  b.Add(Shapes::Box({size.x, frame, depth}), {0, frame * 0.5f, 0}, kWoodDark);
  b.Add(Shapes::Box({size.x, frame, depth}), {0, size.y - frame * 0.5f, 0}, kWoodDark);
  for (float x : {-1.0f, 1.0f})
    b.Add(Shapes::Box({frame, size.y, depth}), {x * (size.x - frame) * 0.5f, size.y * 0.5f, 0}, kWoodDark);
  const float innerW = size.x - 2 * frame, innerH = size.y - 2 * frame;
  // The brace is as long as the opening's diagonal and tilted to match: a 2 by 1.5 wall has a 1.72
  // by 1.22 opening, so about 2.11 long at 35 degrees.
  const float diagonal = std::sqrt(innerW * innerW + innerH * innerH);
  const float angle = std::atan2(innerH, innerW) * Math::kRad2Deg;
  // Each brace reaches from 0.32 to 0.52 of the depth: it starts inside the boards, which end at
  // 0.35, and stands just proud of the frame at 0.5.
  for (float z : {-1.0f, 1.0f})
    b.Add(Shapes::Box({diagonal, frame * 0.9f, depth * 0.2f}), {0, size.y * 0.5f, z * depth * 0.42f}, kWoodDark,
          {0, 0, angle});
  // Iron studs where the beams cross, long enough to show 0.01 on both faces.
  for (float x : {-1.0f, 1.0f})
    for (float y : {frame * 0.5f, size.y - frame * 0.5f})
      b.Add(Shapes::Box({frame * 0.5f, frame * 0.5f, depth + 0.02f}), {x * (size.x - frame) * 0.5f, y, 0}, kIron);
  AddRenderer(wall, b.Build());

  // The particles sit on a child at the top edge, so the hint can be hidden without hiding the
  // wall.
  Entity& hint = AddChild(wall, "Hint", {0, size.y, 0});
  AddHintSparkles(hint, size.x * 0.45f);
  BlobShadow& shadow = wall.AddComponent<BlobShadow>();
  shadow.radius = size.x * 0.6f;
  shadow.opacity = 0.3f;
}

void BuildDoorModel(Entity& door, const Vector3& size) {
  MeshBuilder b("Door");
  // A width of 1 gives lround(3.125) = 3 planks of 0.333, the first centred at x = -0.333. The
  // lower limit of 2 keeps a narrow door from becoming a single board.
  const int planks = std::max(2, static_cast<int>(std::lround(size.x / 0.32f)));
  const float plankWidth = size.x / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i) {
    const Vector4 tone = Shade(Rgb(0xA0693B), 0.9f + 0.15f * Hash01(static_cast<uint32_t>(i) + 11));
    b.Add(Shapes::Box({plankWidth - 0.02f, size.y, size.z}),
          {-size.x * 0.5f + plankWidth * (static_cast<float>(i) + 0.5f), size.y * 0.5f, 0}, tone);
  }
  // The bands are 0.03 thicker than the door, so they stand out 0.015 on each face instead of
  // sharing its surface.
  for (float y : {0.22f, 0.78f})
    b.Add(Shapes::Box({size.x + 0.02f, 0.1f, size.z + 0.03f}), {0, size.y * y, 0}, Rgb(0x37474F));
  // One knob per face, 0.2 in from the free edge. Its centre is 0.05 off the face with a radius of
  // 0.06, so it sinks in slightly and does not float.
  for (float z : {-1.0f, 1.0f}) {
    b.Add(Shapes::Sphere(0.06f, 6, 4), {size.x * 0.5f - 0.2f, size.y * 0.5f, z * (size.z * 0.5f + 0.05f)},
          Rgb(0xF2C94C));
  }
  AddRenderer(door, b.Build());
}

void BuildCoinModel(Entity& coin) {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder b("Coin");
    // Turns the cylinders' flat ends towards z. The layers get thicker as they get smaller (0.06,
    // 0.075, 0.085), so each one shows raised on both faces.
    const Vector3 faceZ{90, 0, 0};
    b.Add(Shapes::Cylinder(0.25f, 0.06f, 14), Vector3(0), Rgb(0xE0A800), faceZ);
    b.Add(Shapes::Cylinder(0.19f, 0.075f, 14), Vector3(0), Rgb(0xFFD54F), faceZ);
    b.Add(Shapes::Box({0.06f, 0.2f, 0.085f}), Vector3(0), Rgb(0xFFE98A));
    return b.Build();
  }();
  AddRenderer(coin, mesh);
}

void BuildBlockageModel(Entity& blockage, float width) {
  // Keeps the posts out of the way itself: for a width of 4 they stand at 2.18, and even the wider
  // feet start at 2.02.
  const float postX = width * 0.5f + 0.18f;
  const float postHeight = 2.2f;
  MeshBuilder posts("BlockagePosts");
  for (float side : {-1.0f, 1.0f}) {
    posts.Add(Shapes::Box({0.32f, 0.16f, 0.32f}), {side * postX, 0.08f, 0}, Rgb(0x37474F));
    for (int band = 0; band < 6; ++band) {
      const Vector4 tone = band % 2 == 0 ? Rgb(0xFFC107) : Rgb(0x263238);
      posts.Add(Shapes::Box({0.28f, postHeight / 6, 0.28f}),
                {side * postX, postHeight / 6 * (static_cast<float>(band) + 0.5f), 0}, tone);
    }
  }
  AddRenderer(blockage, posts.Build());

  MeshBuilder lamps("BlockageLampsGreen"), red("BlockageLampsRed");
  for (float side : {-1.0f, 1.0f}) {
    lamps.Add(Shapes::Sphere(0.11f, 8, 5), {side * postX, postHeight + 0.08f, 0}, Rgb(0x4CE07A));
    // Larger than the green lamp, so it covers it once raised, yet narrower than the post. Lowered
    // by 0.3 its top is at 2.11, hidden below the post's 2.2.
    red.Add(Shapes::Sphere(0.13f, 8, 5), {side * postX, postHeight + 0.08f, 0}, Rgb(0xFF3B30));
  }
  AddMeshChild(blockage, "LampsGreen", lamps.Build(), Vector3(0), Vector3(0), GlowMaterial());
  // The red lamps rest inside the posts and rise over the green ones when closing.
  AddMeshChild(blockage, "LampsRed", red.Build(), {0, -0.3f, 0}, Vector3(0), GlowMaterial());

  MeshBuilder bars("BlockageBars");
  const int count = std::max(2, static_cast<int>(std::lround(width / 0.32f)));
  // Runs to `count` inclusive to put a bar on both edges: a width of 3 gives 9 gaps and 10 bars.
  for (int i = 0; i <= count; ++i) {
    const float x = -width * 0.5f + width * static_cast<float>(i) / static_cast<float>(count);
    bars.Add(Shapes::Box({0.08f, kBlockageHeight - 0.1f, 0.08f}), {x, (kBlockageHeight - 0.1f) * 0.5f, 0},
             Rgb(0x455A64));
    bars.Add(Shapes::Cone(0.07f, 0.16f, 4), {x, kBlockageHeight - 0.08f, 0}, Rgb(0xB0BEC5));
  }
  for (float y : {0.25f, kBlockageHeight - 0.35f}) {
    // Reaches 0.05 past the way on each side, which takes its ends 0.01 into the posts and closes
    // the gap.
    bars.Add(Shapes::Box({width + 0.1f, 0.14f, 0.12f}), {0, y, 0}, Rgb(0xD32F2F));
    // The white marks sit at the middle of each quarter, at -1.5, -0.5, 0.5 and 1.5 for a width of
    // 4, and are slightly thicker than the rail.
    for (int i = 0; i < 4; ++i)
      bars.Add(Shapes::Box({0.14f, 0.15f, 0.13f}), {-width * 0.375f + width * 0.25f * static_cast<float>(i), y, 0},
               Rgb(0xF5F5F5));
  }
  AddMeshChild(blockage, "Bars", bars.Build(), {0, -kBlockageHeight - 0.05f, 0});
  Animator& animator = AnimatorOf(blockage);
  AddBlockageAnimations(animator);
}

void AddBlockageAnimations(Animator& animator) {
  // Must equal the depth at which BuildBlockageModel parks "Bars", 1.95, so that a full move ends
  // at ground level. The same holds for the 0.3 of "LampsRed". Being constexpr, it can be read in
  // the lambdas without a capture.
  constexpr float kRise = kBlockageHeight + 0.05f;
  animator.AddState("Close", [](Pose& pose, float t) {
    pose.Move("Bars", {0, kRise * FigureMotion::Overshoot(t / 0.35f), 0});
    // The lamps need 0.15 and the bars 0.35, so the red light is up before the gate.
    pose.Move("LampsRed", {0, 0.3f * Smooth(t / 0.15f), 0});
  });
  // Runs the moves backwards from the closed pose, so it belongs after "Close"; started on an open
  // gate, the bars would first jump up.
  animator.AddState("Open", [](Pose& pose, float t) {
    pose.Move("Bars", {0, kRise * (1 - Smooth(t / 0.45f)), 0});
    pose.Move("LampsRed", {0, 0.3f * (1 - Smooth(t / 0.2f)), 0});
  });
}

void BuildEndMarker(Entity& marker) {
  static const std::shared_ptr<Mesh> ring = [] {
    MeshBuilder b("EndRing");
    b.Add(Torus(1.0f, 0.82f, 0.07f, 28), Vector3(0), Rgb(0xFFD54F));
    for (int i = 0; i < 8; ++i) {
      // The marks are centred 0.68 out and 0.22 long, so they end at 0.79, just inside the ring's
      // inner edge of 0.82.
      const Vector3 dir = Math::DirectionOfYaw(45.0f * static_cast<float>(i));
      b.Add(Shapes::Box({0.1f, 0.05f, 0.22f}), dir * 0.68f, Rgb(0xFFF3B0), {0, 45.0f * static_cast<float>(i), 0});
    }
    return b.Build();
  }();
  static const std::shared_ptr<Mesh> column = [] {
    MeshBuilder b("EndColumn");
    b.Add(Shapes::Cylinder(0.82f, 0.01f, 28), {0, 0.005f, 0}, {1, 0.88f, 0.35f, 0.3f});
    // Without caps this is an open sleeve of light. Its low alpha shows only with a blended
    // material, which is why the column is a separate mesh from the ring.
    b.Add(Loft({RingY(0, 0.9f, 0.9f, 20), RingY(2.4f, 0.75f, 0.75f, 20)}, false, false), Vector3(0),
          {1, 0.9f, 0.45f, 0.16f});
    return b.Build();
  }();
  // Raised so that the ring's underside, at 0.015, clears the column's disc, whose top is at 0.01.
  AddMeshChild(marker, "Ring", ring, {0, 0.05f, 0}, Vector3(0), GlowMaterial());
  AddMeshChild(marker, "Column", column, Vector3(0), Vector3(0), GlowBlendMaterial());

  // Configured while inactive, so it does not start on its own.
  Entity& effect = AddChild(marker, "Effect", {0, 0.2f, 0});
  effect.SetActive(false);
  ParticleSystem& sparks = effect.AddComponent<ParticleSystem>();
  sparks.playOnAwake = false;
  sparks.duration = 1;
  // 40 sparks at once and 20 more at 0.15 make 60, which fits within maxParticles.
  sparks.bursts = {{0, 40}, {0.15f, 20}};
  sparks.maxParticles = 80;
  sparks.startLifetime = {0.8f, 1.4f};
  sparks.startSpeed = {2.5f, 5};
  sparks.startSize = {0.1f, 0.22f};
  sparks.startColor = {Rgb(0xFFD54F), Rgb(0xFF8A65)};
  sparks.radius = 0.8f;
  sparks.spreadAngle = 35;
  sparks.gravity = {0, -5, 0};
  sparks.endSize = 0.2f;
  // Switched on last, when playOnAwake is already false, so the effect waits to be played.
  effect.SetActive(true);

  Animator& animator = AnimatorOf(marker);
  animator.AddState("Idle", [](Pose& pose, float t) {
    const float pulse = 1 + 0.05f * std::sin(2 * Math::kPi * 1.2f * t);
    // 40 degrees per unit of t, a full turn in 9. The pulse leaves the ring's thickness alone, and
    // the column stretches from its foot at y = 0, so it stays on the ground.
    pose.Rotate("Ring", {0, 40 * t, 0});
    pose.Scale("Ring", {pulse, 1, pulse});
    pose.Scale("Column", {1, 1 + 0.08f * std::sin(2 * Math::kPi * 0.8f * t), 1});
  });
  animator.Play("Idle");
}

void BuildDecorationModel(Entity& decoration, std::string_view shape, const Vector3& size) {
  const Vector4 colors[4] = {Rgb(0xE63946), Rgb(0xF1FAEE), Rgb(0x457B9D), Rgb(0xFFB703)};
  MeshBuilder b("Decoration");
  if (shape == "cylinder") {
    const float radius = std::max(size.x, size.z) * 0.5f;
    const float thick = size.y;
    b.Add(Torus(radius, radius * 0.8f, thick, 20), Vector3(0), colors[0]);
    // Each bar crosses the whole wheel, so six at 30 degree steps look like twelve spokes. They
    // reach 0.85 of the radius, into the rim that starts at 0.8.
    for (int i = 0; i < 6; ++i)
      b.Add(Shapes::Box({radius * 1.7f, thick * 0.5f, radius * 0.12f}), Vector3(0), colors[i % 2 == 0 ? 3 : 1],
            {0, 30.0f * static_cast<float>(i), 0});
    b.Add(Shapes::Cylinder(radius * 0.22f, thick * 1.3f, 10), Vector3(0), colors[2]);
  } else {
    // One stripe per entry of `colors`, so the count must not exceed the array. For a width of 2
    // they are centred at -0.75, -0.25, 0.25 and 0.75.
    for (int i = 0; i < 4; ++i)
      b.Add(Shapes::Box({size.x * 0.25f, size.y, size.z}), {size.x * (-0.375f + 0.25f * static_cast<float>(i)), 0, 0},
            colors[i]);
    // The bands cover the outer 16% of the height at both ends and overhang the sides by 2%.
    b.Add(Shapes::Box({size.x * 1.04f, size.y * 0.16f, size.z * 1.04f}), {0, size.y * 0.42f, 0}, Rgb(0x1D3557));
    b.Add(Shapes::Box({size.x * 1.04f, size.y * 0.16f, size.z * 1.04f}), {0, -size.y * 0.42f, 0}, Rgb(0x1D3557));
  }
  AddRenderer(decoration, b.Build());
}

}  // namespace hb
