#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"

#include <cstdint>
#include <memory>

namespace hb {

class ArcFOV;
class Entity;
class MachineGun;
class Projectile;
class SecurityAgent;
class SecurityCamera;

// Height of a watcher's view cone above its feet: above the low walls (1.2),
// which only block walking, and below the carried walls (2) and the tall ones
// (2.5), which hide the hero.
inline constexpr float kViewConeHeight = 1.4f;

// Authored values of a view cone (ArcFOV) and how it looks.
struct ViewConeTuning {
  // The fan is drawn this high above the ground, just over the floor, where
  // it reads as the watcher's gaze on the stage; the cone itself still sees
  // at kViewConeHeight.
  float fanHeight = 0.07f;
  float meshResolution = 0.5f;  // rays per degree: 41 rays 2 degrees apart over 80
  int32_t edgeResolveIterations = 4;
  float edgeDstThreshold = 0.5f;  // world units
  float maskCutawayDst = 0.1f;    // world units
};

// The shared translucent looks of every view cone: unlit, alpha-blended and
// drawn from both sides (the fan's own vertices fade it towards the rim).
const std::shared_ptr<Material>& ViewConeGreenMaterial();
const std::shared_ptr<Material>& ViewConeRedMaterial();

// A view cone on a new child "FOV" of `parent` at `localPosition`, which
// should lie kViewConeHeight above the ground (its forward is the parent's):
// the ArcFOV reporting to `agent` with the shared materials, and its renderer
// on the child "FOV/Fan", lowered to tuning.fanHeight above the ground. A
// guard keeps the result as its `fov` and the child "FOV" as its `fovObj`.
ArcFOV& AddArcFOV(Entity& parent, SecurityAgent* agent, const Vector3& localPosition,
                  const ViewConeTuning& tuning = {});

// A red "!" floating over an agent, on a new child "Alert" of `parent`; hidden.
Entity& AddAlertMarker(Entity& parent, const Vector3& localPosition);

struct SecurityCameraTuning {
  float mountHeight = 2.5f;       // the head's height above the ground the pole stands on
  float tilt = 28;                // degrees the housing looks down (looks only)
  float rotationSpeed = 30;       // degrees per second, sweeping (SetParams replaces it)
  float rotationSpeedAlert = 60;  // degrees per second, following (SetParams replaces it)
  ViewConeTuning cone;
};

// A security camera on `root`, whose origin is the head (placed at the
// template camera's position): a pole down to the ground, the turning head
// "Head" with the housing, and the view cone "Head/FOV" at kViewConeHeight
// above the ground. The root carries the SecurityCamera.
SecurityCamera& BuildSecurityCamera(Entity& root, const SecurityCameraTuning& tuning);

struct BulletTuning {
  float speed = 18;        // world units per second
  float maxDistance = 12;  // world units
  float radius = 0.1f;     // of the trigger sphere
};

// A bullet on `root`: a glowing tracer, a trigger sphere on the Projectile
// layer and a kinematic body swept between steps. The root carries the
// Projectile; `obstacleHitReg` (may be null) is its impact effect.
Projectile& BuildBullet(Entity& root, const BulletTuning& tuning, const Prefab* obstacleHitReg);

struct MachineGunTuning {
  float rotationSpeed = 40;       // degrees per second, sweeping
  float rotationSpeedAlert = 90;  // degrees per second, following the hero
  float attackSpeed = 4;          // shots per second
  ViewConeTuning cone;
};

// A machine gun on `root` (its feet at the origin): a plinth and post, the
// turning top "Top" with the twin barrels, the muzzle "Top/Muzzle" (with its
// flash and tracer line) about 1 unit above the ground and the view cone
// "Top/FOV" at kViewConeHeight. Its animator (on "Top") plays "Idle" and
// "Fire". The root carries the MachineGun, which fires `bullet`.
MachineGun& BuildMachineGun(Entity& root, const MachineGunTuning& tuning, const Prefab* bullet);

struct SecurityTuning {
  SecurityCameraTuning camera;
  MachineGunTuning machineGun;
  BulletTuning bullet;
};

// The prefabs of the fixed watchers and their bullets, made together so each
// points at the others. Keep this alive as long as any scene uses them: pools
// key on the prefab ids.
struct SecurityPrefabs {
  std::unique_ptr<Prefab> bulletImpact;  // sparks where a bullet meets a wall
  std::unique_ptr<Prefab> bullet;        // also the guards' bullet
  std::unique_ptr<Prefab> machineGun;
  std::unique_ptr<Prefab> securityCamera;
};
SecurityPrefabs MakeSecurityPrefabs(const SecurityTuning& tuning);

}  // namespace hb
