/*
 * Assembles the guard and the hit effects in code, component by component, and wraps each builder
 * in a Prefab. BuildGuard adds the figure first, then the Guard and the parts that refer to it,
 * fills in the Guard's references and leaves the root inactive. The particle systems do not play
 * on waking: Guard starts the shout and the leaves itself, while the bursts of a hit effect are
 * handed to its PoolParticle.
 */
#include "game/security/GuardPrefab.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Entity.h"
#include "game/core/Layers.h"
#include "game/core/PoolParticle.h"
#include "game/prefabs/GuardModel.h"
#include "game/prefabs/ModelKit.h"
#include "game/security/ArcFOV.h"
#include "game/security/Guard.h"

namespace hb {
namespace {

// Heights above the guard's feet.
constexpr float kAlertMarkerHeight = 2.3f;
constexpr float kShoutHeight = 1.95f;

// A one-off burst of `count` particles on a new child.
ParticleSystem& AddBurstChild(Entity& parent, const char* name, const Vector3& position, int count) {
  Entity& entity = ModelKit::AddChild(parent, name, position);
  ParticleSystem& ps = entity.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.duration = 0.1f;
  ps.bursts = {{0, count}};
  return ps;
}

// A quick ring of pale sparks over the head: the guard calling out.
ParticleSystem& AddShout(Entity& root) {
  ParticleSystem& ps = AddBurstChild(root, "Shout", {0, kShoutHeight, 0}, 14);
  ps.startLifetime = {0.35f, 0.5f};
  ps.startSpeed = {1.5f, 2.5f};
  ps.startSize = {0.08f, 0.14f};
  ps.startColor = {{1, 0.95f, 0.55f, 1}, {1, 1, 1, 1}};
  ps.spreadAngle = 80;
  ps.endSize = 0.4f;
  return ps;
}

// Leaves shaken loose at the feet while the guard walks through a bush.
ParticleSystem& AddLeaves(Entity& root) {
  Entity& entity = ModelKit::AddChild(root, "Leaves", {0, 0.9f, 0});
  ParticleSystem& ps = entity.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  // Loops until Guard::OnTriggerExit stops it; at 10 leaves a second living up to 0.9 s, at most
  // about nine are in the air at once.
  ps.looping = true;
  ps.duration = 1;
  ps.emissionRate = 10;
  ps.startLifetime = {0.6f, 0.9f};
  ps.startSpeed = {0.4f, 1};
  ps.startSize = {0.07f, 0.12f};
  ps.startColor = {{0.3f, 0.62f, 0.22f, 1}, {0.48f, 0.72f, 0.25f, 1}};
  ps.radius = 0.35f;
  ps.spreadAngle = 70;
  ps.gravity = {0, -2.5f, 0};
  ps.endSize = 0.8f;
  return ps;
}

}  // namespace

Guard& BuildGuard(Entity& root, const GuardTuning& tuning, const Prefab* bullet) {
  root.SetLayer(Layers::Enemy);
  root.SetTag("Enemy");
  GuardModel& model = BuildGuardModel(root);
  Guard& guard = root.AddComponent<Guard>();

  // A trigger only: the navigation agent moves the guard by its transform,
  // and a solid collider would shove the hero about.
  CapsuleCollider& body = root.AddComponent<CapsuleCollider>();
  body.isTrigger = true;
  body.radius = tuning.bodyRadius;
  body.height = tuning.bodyHeight;
  // Half the height puts the capsule's bottom at the feet: 1.7 gives a centre at 0.85 and a span
  // from 0 to 1.7.
  body.center = {0, tuning.bodyHeight * 0.5f, 0};

  NavAgent& agent = root.AddComponent<NavAgent>();
  // Only a starting value: Guard::SetAgentSpeed overwrites it, so the guard keeps its own walking
  // and running speeds below.
  agent.speed = tuning.speed;
  agent.acceleration = tuning.acceleration;
  agent.angularSpeed = tuning.angularSpeed;
  agent.stoppingDistance = tuning.stoppingDistance;
  agent.radius = tuning.agentRadius;

  // Takes the guard as its agent, so the Guard must already be on the root.
  ArcFOV& fov = AddArcFOV(root, &guard, {0, kViewConeHeight, 0}, tuning.cone);
  // Must come after BuildGuardModel, since nothing in this function adds an Animator itself.
  guard.anim = root.GetComponent<Animator>();
  guard.bulletStartTransf = model.muzzle;
  guard.hitRegTransf = model.hitPoint;
  guard.nma = &agent;
  guard.fov = &fov;
  guard.fovObj = &fov.GetEntity();
  guard.bullet = bullet;
  guard.attackSpeed = tuning.attackSpeed;
  guard.firingArc = tuning.firingArc;
  guard.leavesPS = &AddLeaves(root);
  guard.speed = tuning.speed;
  guard.speedRunning = tuning.speedRunning;
  guard.speedSteering = tuning.speedSteering;
  guard.speedTurning = tuning.speedTurning;
  guard.shoutParticle = &AddShout(root);
  guard.alertObj = &AddAlertMarker(root, {0, kAlertMarkerHeight, 0});

  root.SetActive(false);
  return guard;
}

std::unique_ptr<Prefab> MakeGuardPrefab(const GuardTuning& tuning, const Prefab* bullet) {
  // The tuning is copied into the builder but the bullet only as a pointer, so the bullet prefab
  // must outlive this one.
  return std::make_unique<Prefab>("Guard", [tuning, bullet](Entity& root) { BuildGuard(root, tuning, bullet); });
}

PoolParticle& BuildHitReg(Entity& root, const Vector4& color) {
  PoolParticle& effect = root.AddComponent<PoolParticle>();
  // Longer than the longest particle life below, 0.6 s for the puff, and both bursts come at time
  // 0, so no particle is cut off.
  effect.disappearTime = 0.8f;

  ParticleSystem& sparks = AddBurstChild(root, "Sparks", Vector3(0), 16);
  sparks.startLifetime = {0.25f, 0.45f};
  sparks.startSpeed = {2.5f, 5};
  sparks.startSize = {0.07f, 0.12f};
  sparks.startColor = {color, ModelKit::Shade(color, 0.8f)};
  sparks.spreadAngle = 180;
  sparks.gravity = {0, -8, 0};
  sparks.endSize = 0.3f;

  ParticleSystem& puff = AddBurstChild(root, "Puff", Vector3(0), 6);
  puff.startLifetime = {0.4f, 0.6f};
  puff.startSpeed = {0.5f, 1.2f};
  puff.startSize = {0.2f, 0.3f};
  // Only the colour is taken from the shade; the alphas 0.6 and 0.4 are the puff's own, whatever
  // the alpha of the given colour.
  const Vector4 dark = ModelKit::Shade(color, 0.45f);
  puff.startColor = {{dark.x, dark.y, dark.z, 0.6f}, {dark.x, dark.y, dark.z, 0.4f}};
  puff.spreadAngle = 180;
  puff.endSize = 2.2f;

  effect.particleSystems = {&sparks, &puff};
  return effect;
}

std::unique_ptr<Prefab> MakeHitRegPrefab(std::string name, const Vector4& color) {
  return std::make_unique<Prefab>(std::move(name), [color](Entity& root) { BuildHitReg(root, color); });
}

}  // namespace hb
