#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "game/security/SecurityPrefabs.h"

#include <memory>
#include <string>

namespace hb {

class Entity;
class Guard;
class PoolParticle;

// Authored values of the guard template.
struct GuardTuning {
  float speed = 2;            // walking, units per second
  float speedRunning = 4.5f;  // running (the hero runs 6.5)
  float speedSteering = 240;  // degrees per second, turning to aim
  float speedTurning = 70;    // degrees per second, watch and look-around sweeps
  float attackSpeed = 1.25f;  // shots per second
  float firingArc = 20;       // degrees
  // Navigation agent.
  float acceleration = 12;   // units per second squared
  float angularSpeed = 540;  // degrees per second, turning to where it walks
  float stoppingDistance = 0.1f;
  float agentRadius = 0.35f;  // at most the navigation mesh's agent radius
  // The trigger capsule that meets bushes (it pushes nobody).
  float bodyRadius = 0.35f;
  float bodyHeight = 1.7f;
  ViewConeTuning cone;
};

// A guard on `root` (feet at the origin, facing +z): the guard figure of
// game/prefabs with its Animator ("Idle", "Walk", "Run", "Fire", "Die"), a
// trigger capsule on the Enemy layer, the NavAgent, the view cone "FOV" at
// kViewConeHeight, the alert marker "Alert", the shout burst "Shout" over the
// head and the leaves "Leaves" at the feet. The root carries the Guard, which
// fires `bullet`, and is left inactive: the pool hands it out hidden and the
// security manager shows it when its stage starts.
Guard& BuildGuard(Entity& root, const GuardTuning& tuning, const Prefab* bullet);
std::unique_ptr<Prefab> MakeGuardPrefab(const GuardTuning& tuning, const Prefab* bullet);

// A hit effect: a burst of `color` sparks and a darker puff; the root carries
// the PoolParticle, which returns itself to its pool after the effect.
PoolParticle& BuildHitReg(Entity& root, const Vector4& color);
std::unique_ptr<Prefab> MakeHitRegPrefab(std::string name, const Vector4& color);

// The colours of the two hit effects of the security manager.
inline constexpr Vector4 kPlayerHitRegColor{1, 0.25f, 0.2f, 1};
inline constexpr Vector4 kGuardHitRegColor{1, 0.85f, 0.35f, 1};

}  // namespace hb
