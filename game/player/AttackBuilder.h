#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "game/core/Layers.h"

#include <memory>
#include <vector>

namespace hb {

class Entity;
class Player;
class PlayerAttackController;
class PlayerPickupController;
class TrajectoryTrail;

// Authored values of the hero's weapons. Units are world units (metres),
// seconds and degrees.
struct AttackTuning {
  float slashRange = 2;     // sword reach
  float throwRange = 6;     // throwing reach (the guards' cones reach 6)
  float attackAngle = 120;  // full opening of the sword's cone
  float attackSpeed = 2;    // attacks per second
  float slashHeight = 1;    // height of the slash ray above the feet (the low walls are 1.2)
  LayerMask attackBlockMask = LayerBit(Layers::Obstacle);
  bool hasSword = true;  // the hero starts with the sword
  bool usingGun = false;
  Vector4 inRangeColor{1, 1, 1, 0.55f};
  Vector4 outOfRangeColor{1, 0.35f, 0.3f, 0.35f};
  // The ribbon behind the sword: seconds a point lives, and its colours from new to old.
  float swordTrailLifeTime = 0.22f;
  std::vector<Vector4> swordTrailColors{{1, 1, 1, 0.85f}, {0.75f, 0.9f, 1, 0.35f}, {0.6f, 0.8f, 1, 0}};
  float swordTrailMinVertexDistance = 0.05f;
};

// Authored values of the thrown weapon.
struct ThrowingProjectileTuning {
  float speed = 16;       // world units per second
  float spinSpeed = 900;  // degrees per second the model turns in flight
};

// The thrown weapon's template: a ThrowingProjectile on the Projectile layer
// without a collider (it homes, through everything), one hidden spinning model
// per weapon index under "Models". Keep it alive while any scene pools it.
std::unique_ptr<Prefab> MakeThrowingProjectilePrefab(const ThrowingProjectileTuning& tuning);

// Arms a hero made by BuildHero: a PlayerAttackController on the hero's
// entity reading the hero's animator and facing node; a hidden hand model per
// throwing weapon at the figure's throw point (where thrown weapons leave);
// the range ring "RangeRing" on the ground around the feet, hidden; and a
// sword trail on the hand sword of every look. `projectilePrefab` (may be
// null: no weapon leaves the hand) is what throws take from the security pool.
PlayerAttackController& BuildAttackController(Player& hero, const AttackTuning& tuning, const Prefab* projectilePrefab);

// A trail over a hand sword whose blade runs from `hilt` to `tip`, not
// emitting until a slash switches it on.
TrajectoryTrail& AddSwordTrail(Entity& sword, Entity& hilt, Entity& tip, const AttackTuning& tuning);

// The ranged attack button at the bottom right of an interface canvas: a
// round button "RangedAttackButton" bound to Throw, its radial cooldown fill
// "Fill" and "Icon", the held weapon's picture; hidden until a target is in range.
Entity& BuildRangedAttackButton(Entity& canvas, PlayerAttackController& attack);

// The drop control above the ranged attack button: a round button
// "DropButton" with a down arrow, bound to the pickup controller's drop and
// shown by it only while a wall is carried.
Entity& BuildDropButton(Entity& canvas, PlayerPickupController& pickup);

}  // namespace hb
