#include "game/player/HeroEffects.h"

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Entity.h"
#include "game/core/PoolParticle.h"
#include "game/player/PlayerEffectStore.h"
#include "game/prefabs/ModelKit.h"

#include <cmath>
#include <memory>

namespace hb {
namespace {

using namespace ModelKit;

// How an effect's particles look and move: the emitter's settings as plain
// data, so each effect below reads as one declaration. Unset members keep the
// particle system's own defaults.
struct EmitterLook {
  float duration = 1;                   // seconds of one cycle
  bool looping = false;                 // restart the cycle when it ends
  float emissionRate = 0;               // particles per second
  std::vector<ParticleBurst> bursts{};  // extra particles at set times of the cycle
  int maxParticles = 256;
  FloatRange startLifetime{1, 1};    // seconds
  FloatRange startSpeed{1, 2};       // metres per second
  FloatRange startSize{0.1f, 0.2f};  // metres
  ColorRange startColor{};
  float radius = 0;          // metres
  float spreadAngle = 25;    // degrees
  Vector3 gravity{0, 0, 0};  // metres per second squared
  float endSize = 1;         // size factor at the end of life
};

// An emitter on a new child with `look`, still until something plays it.
ParticleSystem& AddEmitter(Entity& parent, const char* name, const Vector3& position, const EmitterLook& look) {
  ParticleSystem& ps = AddChild(parent, name, position).AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.Stop();  // added to an active entity, it started at once
  ps.duration = look.duration;
  ps.looping = look.looping;
  ps.emissionRate = look.emissionRate;
  ps.bursts = look.bursts;
  ps.maxParticles = look.maxParticles;
  ps.startLifetime = look.startLifetime;
  ps.startSpeed = look.startSpeed;
  ps.startSize = look.startSize;
  ps.startColor = look.startColor;
  ps.radius = look.radius;
  ps.spreadAngle = look.spreadAngle;
  ps.gravity = look.gravity;
  ps.endSize = look.endSize;
  return ps;
}

// ---- one-shot effects ----

ParticleSystem& AddInvisiblePuff(Entity& effects) {
  return AddEmitter(effects, "InvisiblePuff", {0, 0.6f, 0},
                    {
                        .duration = 0.3f,
                        .bursts = {{0, 26}},
                        .maxParticles = 32,
                        .startLifetime = {0.5f, 0.8f},
                        .startSpeed = {0.6f, 1.6f},
                        .startSize = {0.18f, 0.3f},
                        .startColor = {{0.78f, 0.92f, 1, 0.7f}, {0.55f, 0.8f, 1, 0.45f}},
                        .radius = 0.35f,
                        .spreadAngle = 180,
                        .gravity = {0, 0.6f, 0},
                        .endSize = 2.2f,
                    });
}

ParticleSystem& AddReviveBurst(Entity& effects) {
  return AddEmitter(effects, "ReviveBurst", {0, 0.1f, 0},
                    {
                        .duration = 0.6f,
                        .bursts = {{0, 36}, {0.2f, 24}},
                        .maxParticles = 64,
                        .startLifetime = {0.7f, 1.2f},
                        .startSpeed = {2, 3.5f},
                        .startSize = {0.1f, 0.2f},
                        .startColor = {Rgb(0xFFE066), Rgb(0xFFFFFF)},
                        .radius = 0.35f,
                        .spreadAngle = 25,
                        .gravity = {0, -1.5f, 0},
                        .endSize = 0.3f,
                    });
}

ParticleSystem& AddSkinConfetti(Entity& effects) {
  return AddEmitter(effects, "SkinConfetti", {0, 0.8f, 0},
                    {
                        .duration = 0.4f,
                        .bursts = {{0, 45}},
                        .maxParticles = 48,
                        .startLifetime = {0.6f, 1.0f},
                        .startSpeed = {2, 4},
                        .startSize = {0.08f, 0.16f},
                        .startColor = {Rgb(0xFF5DA2), Rgb(0x5DE2FF)},
                        .radius = 0.3f,
                        .spreadAngle = 180,
                        .gravity = {0, -5, 0},
                        .endSize = 0.5f,
                    });
}

// ---- looping effects ----

// Pale gold motes at the heels: world-space particles, so walking leaves a trail.
ParticleSystem& AddSpeedTrail(Entity& effects) {
  return AddEmitter(effects, "SpeedTrail", {0, 0.08f, 0},
                    {
                        .looping = true,
                        .emissionRate = 26,
                        .maxParticles = 40,
                        .startLifetime = {0.35f, 0.55f},
                        .startSpeed = {0.2f, 0.6f},
                        .startSize = {0.1f, 0.18f},
                        .startColor = {Rgb(0xFFD54F), {1, 1, 0.85f, 0.8f}},
                        .radius = 0.18f,
                        .spreadAngle = 60,
                        .gravity = {0, 0.8f, 0},
                        .endSize = 0.2f,
                    });
}

// Leaves thrown up from the bush: large and a lighter green than its clumps,
// so that they read from the stage camera over the bush and the ground.
ParticleSystem& AddLeaves(Entity& effects) {
  return AddEmitter(effects, "Leaves", {0, 0.5f, 0},
                    {
                        .looping = true,
                        .emissionRate = 18,
                        .maxParticles = 28,
                        .startLifetime = {0.6f, 1.0f},
                        .startSpeed = {1.2f, 2.2f},
                        .startSize = {0.24f, 0.36f},
                        .startColor = {Rgb(0x9BE15D), Rgb(0x5FC44A)},
                        .radius = 0.3f,
                        .spreadAngle = 70,
                        .gravity = {0, -4, 0},
                        .endSize = 0.7f,
                    });
}

// ---- MoneyX3: a gold coin over the head, a green arrow rising across its face ----

// The stage camera looks down on the hero, so the coin lies face up; the
// arrow runs up the screen (+z) across its face.
std::shared_ptr<Mesh> CoinMesh() {
  const Vector4 gold = Rgb(0xFFC83D), deep = Rgb(0xE0A526), green = Rgb(0x27C26A);
  MeshBuilder b("StonksCoin");
  b.Add(Shapes::Cylinder(0.3f, 0.07f, 16), Vector3(0), gold);
  b.Add(Shapes::Cylinder(0.24f, 0.08f, 16), Vector3(0), deep);
  // A rising zigzag and its head, standing proud of the face.
  const float y = 0.05f;
  b.Add(Shapes::Box({0.05f, 0.04f, 0.18f}), {-0.14f, y, -0.08f}, green, {0, 35, 0});
  b.Add(Shapes::Box({0.05f, 0.04f, 0.12f}), {-0.05f, y, -0.04f}, green, {0, -40, 0});
  b.Add(Shapes::Box({0.05f, 0.04f, 0.2f}), {0.052f, y, -0.009f}, green, {0, 40, 0});
  b.Add(Shapes::Cone(0.08f, 0.13f, 4), {0.158f, y, 0.118f}, green, {90, 40, 0}, {1, 1, 0.4f});
  return b.Build();
}

Entity& AddInvisibleRing(Entity& root) {
  // Wider than the bush ring and bright cyan, with a second thin ring inside:
  // at phone size it is what shows that the faint figure is hidden.
  auto mesh = MeshBuilder("InvisibleRing")
                  .Add(Torus(0.78f, 0.64f, 0.03f), {0, 0.04f, 0}, Rgb(0x5DE2FF))
                  .Add(Torus(0.5f, 0.44f, 0.03f), {0, 0.04f, 0}, Rgb(0xC8F6FF))
                  .Build();
  Entity& ring = AddMeshChild(root, "InvisibleRing", mesh, Vector3(0), Vector3(0), GlowMaterial());
  ring.SetActive(false);
  return ring;
}

Entity& AddStonks(Entity& root) {
  // Beside the head rather than over it, where the halo floats.
  Entity& stonks = AddChild(root, "Stonks", {0.55f, 1.5f, 0.1f}, {-15, 0, 0});
  AddMeshChild(stonks, "Coin", CoinMesh());
  ParticleSystem& glints = AddEmitter(stonks, "Glints", Vector3(0), {});
  glints.playOnAwake = true;  // glints whenever the coin shows
  glints.looping = true;
  glints.emissionRate = 5;
  glints.maxParticles = 10;
  glints.startLifetime = {0.5f, 0.8f};
  glints.startSpeed = {0.2f, 0.4f};
  glints.startSize = {0.06f, 0.1f};
  glints.startColor = {Rgb(0xFFE066), Rgb(0xFFFFFF)};
  glints.radius = 0.2f;
  glints.spreadAngle = 180;
  glints.gravity = {0, -0.8f, 0};
  glints.endSize = 0.2f;
  Animator& animator = AnimatorOf(stonks);
  animator.AddState("Float", [](Pose& pose, float t) {
    pose.Move("Coin", {0, 0.05f * std::sin(2 * Math::kPi * 0.8f * t), 0});
    pose.Rotate("Coin", {0, 15 * std::sin(2 * Math::kPi * 0.5f * t), 0});
  });
  animator.Play("Float");
  stonks.SetActive(false);
  return stonks;
}

// ---- Armor: a glassy faceted shell with two layers of light ----

Entity& AddBulletBlock(Entity& root, PlayerEffectStore& store) {
  Entity& shield = AddChild(root, "BulletBlock");
  auto glass = std::make_shared<Material>();
  glass->name = "Shield";
  glass->shading = Shading::Lit;
  glass->color = {0.55f, 0.85f, 1, 0.22f};
  glass->transparent = true;
  auto shell = MeshBuilder("ShieldShell")
                   .Add(Shapes::Sphere(0.72f, 10, 7), {0, 0.68f, 0}, Rgb(0xFFFFFF), Vector3(0), {1, 1.05f, 1})
                   .Build();
  AddMeshChild(shield, "Shell", shell, Vector3(0), Vector3(0), glass);

  // Layer 0: sparkles over the shell, as long as any shot is left.
  ParticleSystem& sparkles = AddEmitter(shield, "Layer0", {0, 0.68f, 0},
                                        {
                                            .looping = true,
                                            .emissionRate = 18,
                                            .maxParticles = 24,
                                            .startLifetime = {0.5f, 0.9f},
                                            .startSpeed = {0.05f, 0.2f},
                                            .startSize = {0.08f, 0.14f},
                                            .startColor = {Rgb(0x9BE7FF), Rgb(0xFFFFFF)},
                                            .radius = 0.7f,
                                            .spreadAngle = 180,
                                            .endSize = 0.4f,
                                        });
  // Layer 1: a ring of blue motes rising round the hero, while two shots are left.
  ParticleSystem& motes = AddEmitter(shield, "Layer1", {0, 0.05f, 0},
                                     {
                                         .looping = true,
                                         .emissionRate = 22,
                                         .maxParticles = 32,
                                         .startLifetime = {0.8f, 1.2f},
                                         .startSpeed = {0.6f, 1.0f},
                                         .startSize = {0.1f, 0.16f},
                                         .startColor = {Rgb(0x3D8BFF), Rgb(0x5DE2FF)},
                                         .radius = 0.6f,
                                         .spreadAngle = 5,
                                         .endSize = 0.3f,
                                     });

  store.bulletBlockParticles = {Ref<ParticleSystem>(&sparkles), Ref<ParticleSystem>(&motes)};
  shield.SetActive(false);
  return shield;
}

}  // namespace

PlayerEffectStore& AddPlayerEffects(Entity& root) {
  PlayerEffectStore& store = root.AddComponent<PlayerEffectStore>();
  Entity& effects = AddChild(root, "Effects");
  store.invisibleParticle = &AddInvisiblePuff(effects);
  store.reviveParticle = &AddReviveBurst(effects);
  store.doubleSpeedParticle = &AddSpeedTrail(effects);
  store.leavesParticle = &AddLeaves(effects);
  store.changeSkinParticle = &AddSkinConfetti(effects);
  store.stonksObj = &AddStonks(root);
  store.invisibleRingObj = &AddInvisibleRing(root);
  store.bulletBlockObj = &AddBulletBlock(root, store);
  store.undetectedPSTransf = &AddChild(root, "UndetectedPoint", {0, 1.7f, 0});
  store.undetectedParticle = &UndetectedEffectPrefab();
  return store;
}

const Prefab& UndetectedEffectPrefab() {
  static const Prefab prefab("UndetectedEffect", [](Entity& root) {
    PoolParticle& effect = root.AddComponent<PoolParticle>();
    effect.disappearTime = 1.2f;
    ParticleSystem& ps = AddEmitter(root, "Sparkles", Vector3(0),
                                    {
                                        .duration = 0.3f,
                                        .bursts = {{0, 24}},
                                        .maxParticles = 32,
                                        .startLifetime = {0.6f, 1.0f},
                                        .startSpeed = {1, 2.2f},
                                        .startSize = {0.1f, 0.18f},
                                        .startColor = {Rgb(0x2ECC71), Rgb(0xFFE066)},
                                        .radius = 0.2f,
                                        .spreadAngle = 50,
                                        .gravity = {0, -2, 0},
                                        .endSize = 0.3f,
                                    });
    effect.particleSystems.emplace_back(&ps);
  });
  return prefab;
}

}  // namespace hb
