/*
 * Chooses the hero's targets each frame and plays his slashes and throws as timed routines. Update
 * lowers the shared cooldown, drops the old throw target and gathers candidates; the sword check
 * then starts slashes by itself, while the ranged check only stores the nearest enemy for Throw to
 * use. ISlash and IThrow start the animation, wait, kill or launch, wait again and return the pose
 * to the hero. Both kinds of attack read and set timeTilNextAttack, so a slash delays a throw and
 * the reverse.
 */
#include "game/player/PlayerAttackController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/core/MissionPorts.h"
#include "game/player/Opponents.h"
#include "game/player/Player.h"
#include "game/player/PlayerAvatar.h"
#include "game/player/PlayerPickupController.h"
#include "game/player/PlayerSkin.h"
#include "game/player/TrajectoryTrail.h"
#include "game/ui/SoundManager.h"

#include <cmath>
#include <limits>

namespace hb {
namespace {

// A candidate the hero can attack: alive and in the scene. A guard not shown
// (back in its pool, or listed but not yet started) is no target.
bool IsLiving(const IKillable* candidate) {
  // Accepts null. A true result also means that Transf() is not null, which UpdateRangedTarget
  // relies on when it reads the position without a check.
  const Transform* transf = candidate != nullptr && !candidate->IsDead() ? candidate->Transf() : nullptr;
  return transf != nullptr && transf->GetEntity().ActiveInHierarchy();
}

}  // namespace

Player* PlayerAttackController::Hero() const { return GetComponent<Player>(); }

PlayerSkin* PlayerAttackController::CurrentSkin() const {
  const Player* hero = Hero();
  return hero != nullptr && hero->Avatar() != nullptr ? hero->Avatar()->CurrentSkin() : nullptr;
}

// Without a Player beside it, falls back to this entity's own transform, so the reach and angle
// tests still have an origin.
Transform& PlayerAttackController::playerTransf() const {
  const Player* hero = Hero();
  return hero != nullptr ? hero->Transf() : GetTransform();
}

// ---- weapons ----

void PlayerAttackController::AcquireSword() {
  hasSword = true;
  if (PlayerSkin* skin = CurrentSkin()) {
    skin->ToggleBackWeapon(true);
    skin->ToggleWeapon(true);
  }
  ToggleWeaponTrail(false);
}

void PlayerAttackController::AcquireThrowWeapon(int32_t weaponIndex, int32_t ammo) {
  weaponType = WeaponType::ThrowWeapon;
  // Both entries are replaced, so throws left from an earlier weapon are lost, not added to the
  // new ammunition.
  inMapWeaponData = {weaponIndex, ammo};
  // The mesh has radius 5 at scale 1, so a throwRange of 6 gives scale 1.2 and puts the ring's
  // edge at the throwing reach.
  if (rangeSpriteRend) rangeSpriteRend->GetTransform().SetLocalScale(Vector3(throwRange / kRangeRingRadius));
  ToggleRangeRing(true);
}

void PlayerAttackController::OnAmmoRanOut() {
  // The weapon index stays in inMapWeaponData: IThrow calls this while the last weapon is still in
  // the hand, and HideHandWeapon later finds the model by that index.
  weaponType = WeaponType::Sword;
  ToggleRangedAttackBtn(false);
  ToggleRangeRing(false);
}

void PlayerAttackController::ShowHandWeapon() {
  const int32_t index = inMapWeaponData[0];
  if (index >= 0 && index < static_cast<int32_t>(handThrowWeaponObjs.size()))
    if (Entity* model = handThrowWeaponObjs[static_cast<size_t>(index)].Get()) model->SetActive(true);
}

void PlayerAttackController::HideHandWeapon() {
  const int32_t index = inMapWeaponData[0];
  if (index >= 0 && index < static_cast<int32_t>(handThrowWeaponObjs.size()))
    if (Entity* model = handThrowWeaponObjs[static_cast<size_t>(index)].Get()) model->SetActive(false);
}

void PlayerAttackController::ToggleRangedAttackBtn(bool show) {
  if (rangedAttackBtnObj) rangedAttackBtnObj->SetActive(show);
}

void PlayerAttackController::ToggleRangeRing(bool show) {
  if (rangeSpriteRend) rangeSpriteRend->GetEntity().SetActive(show);
}

void PlayerAttackController::ToggleWeaponTrail(bool emit) {
  const PlayerSkin* skin = CurrentSkin();
  if (skin == nullptr || !skin->handWeaponObj) return;
  if (TrajectoryTrail* trail = skin->handWeaponObj->GetComponent<TrajectoryTrail>()) trail->SetEmit(emit);
}

void PlayerAttackController::UpdateRangedAttackBtnFill() {
  // With attackSpeed 2 the cooldown starts at 0.5 s: the fill is 0 then, 0.5 with 0.25 s left and
  // 1 when it reaches 0.
  if (rangedAttackBtnFillImg) rangedAttackBtnFillImg->fillAmount = 1 - attackSpeed * timeTilNextAttack;
  ToggleRangedAttackBtn(true);
}

// ---- every frame ----

bool PlayerAttackController::GatherCandidates() {
  candidates.clear();
  if (candidateSource) return candidateSource(candidates);
  const Opponents* opponents = FindPort<Opponents>();
  if (opponents == nullptr) return false;
  opponents->GatherTargets(candidates);
  return true;
}

bool PlayerAttackController::AttacksBlocked(const Player& hero) const {
  if (notAttacking || !InCombat) return true;
  if (const PlayerPickupController* pickup = hero.PickupController(); pickup != nullptr && pickup->PickedUpObject)
    return true;
  const MissionPhase& phase = MissionPhase::Get();
  // The movement protocol counts only outside level design mode; in that mode the earlier tests
  // alone decide.
  return !phase.IsInLevelDesignMode() && phase.GetMovementProtocol() != MovementProtocol::InStage;
}

void PlayerAttackController::Update() {
  // Stands before the early return, so the cooldown also runs down in frames in which attacks are
  // blocked.
  if (timeTilNextAttack > 0) timeTilNextAttack -= Time::DeltaTime();
  // The target is this frame's choice: a frame in which the targeting does
  // not run (carrying, dead, off the stage) leaves nothing to throw at.
  throwTarget = {};
  const Player* hero = Hero();
  if (hero == nullptr || AttacksBlocked(*hero) || !GatherCandidates()) return;
  // Hidden in a bush on a calm stage, the hero lets guards pass.
  if (!(hero->InBush && !hero->Seen())) MeleeCheck();
  // Runs after the sword check, so a slash begun this frame already shows in the button's fill.
  // The bush test does not cover it: a hidden hero still gets a throw target.
  if (weaponType == WeaponType::Gun || weaponType == WeaponType::ThrowWeapon) UpdateRangedTarget();
}

bool PlayerAttackController::IsInSlashAngle(IKillable& candidate) {
  const Transform* target = candidate.Transf();
  if (target == nullptr) return false;
  const Vector3 origin = playerTransf().Position();
  d = target->Position() - origin;
  const float distanceSqr = glm::dot(d, d);
  // Compares squares, 4 for a slashRange of 2, and comes before the ray so that distant enemies
  // cost no physics query.
  if (!(distanceSqr < slashRange * slashRange)) return false;
  // Both ends raised alike: the ray runs at sword height from the hero to the enemy.
  if (Physics::Raycast(origin + Vector3(0, slashHeight, 0), d, std::sqrt(distanceSqr), attackBlockMask)) return false;

  const Transform& facing = playerRotTransf ? playerRotTransf->GetTransform() : playerTransf();
  // atan2 counts from +x towards +z, so subtracting 90 makes +z the zero, and adding the yaw
  // measures from the facing. An enemy along +x gives 0 - 90 + 90 = 0 at yaw 90, dead ahead, but
  // -90 at yaw 0, outside a 120 degree cone. The loops below fold the sum into -180 (excluded) to
  // 180, which the comparison with the half angle needs.
  angle = std::atan2(d.z, d.x) * Math::kRad2Deg - 90 + Math::Repeat360(facing.EulerAngles().y);
  while (angle > 180) angle -= 360;
  while (angle <= -180) angle += 360;
  return -attackAngle / 2 < angle && angle < attackAngle / 2;
}

void PlayerAttackController::MeleeCheck() {
  if (!hasSword || timeTilNextAttack > 0) return;
  // Every enemy in the cone this frame is slashed, not only the first.
  for (IKillable* candidate : candidates) {
    if (!IsLiving(candidate) || !IsInSlashAngle(*candidate)) continue;
    StartRoutine(ISlash(candidate));
    // The cooldown is tested only before the loop, so setting it here does not spare the other
    // enemies in the cone. At attackSpeed 2 it is 0.5 s, longer than the 0.35 s a slash takes.
    timeTilNextAttack = 1 / attackSpeed;
  }
}

void PlayerAttackController::UpdateRangedTarget() {
  const Vector3 origin = playerTransf().Position();
  IKillable* nearest = nullptr;
  float nearestSqr = std::numeric_limits<float>::infinity();
  for (IKillable* candidate : candidates) {
    if (!IsLiving(candidate)) continue;
    const Vector3 offset = candidate->Transf()->Position() - origin;
    // Strictly closer only: on a tie the earlier in the list stays.
    if (const float distanceSqr = glm::dot(offset, offset); distanceSqr < nearestSqr) {
      nearest = candidate;
      nearestSqr = distanceSqr;
    }
  }

  // If the nearest enemy is out of reach, so are the others; one comparison after the loop is
  // enough.
  const bool inRange = nearest != nullptr && nearestSqr < throwRange * throwRange;
  if (inRange) {
    throwTarget = nearest;
    UpdateRangedAttackBtnFill();
  } else {
    ToggleRangedAttackBtn(false);
  }
  if (rangeSpriteRend && rangeSpriteRend->material)
    rangeSpriteRend->material->color = inRange ? inRangeColor : outOfRangeColor;
}

// ---- attacks ----

void PlayerAttackController::Throw() {
  const Player* hero = Hero();
  if ((hero != nullptr && hero->IsDead) || timeTilNextAttack > 0 || !throwTarget) return;
  StartRoutine(IThrow(throwTarget));
}

Routine PlayerAttackController::IThrow(KillableRef target) {
  // Copied before the wait, so a weapon acquired during the draw does not change which one is
  // launched.
  const int32_t weaponIndex = inMapWeaponData[0];
  ShowHandWeapon();
  if (playerAnim) playerAnim->Play("Throwing");
  inMapWeaponData[1] -= 1;
  // Ammunition is spent at the start of the throw, not at the launch. With one left the button and
  // the ring vanish here, while this routine still goes on to launch the weapon.
  if (inMapWeaponData[1] <= 0) OnAmmoRanOut();
  timeTilNextAttack = 1 / attackSpeed;
  if (playerRotTransf && target && target->Transf() != nullptr) {
    Transform& facing = playerRotTransf->GetTransform();
    Vector3 toTarget = target->Transf()->Position() - facing.Position();
    // Flattened so that the hero only turns and does not tilt towards a target standing higher or
    // lower. A target straight above or below then leaves a zero vector, which has no direction,
    // and the facing stays as it is.
    toTarget.y = 0;
    if (glm::dot(toTarget, toTarget) > 0) facing.SetRotation(Math::LookRotation(toTarget));
  }
  isInAttackAnimation = true;
  co_await Seconds(kThrowDrawTime);

  SoundManager::PlaySlashSound();
  HideHandWeapon();
  LaunchProjectile(weaponIndex, target);
  co_await Seconds(kThrowRecoverTime);

  isInAttackAnimation = false;
  if (Player* hero = Hero()) hero->PlayAnim();
}

void PlayerAttackController::LaunchProjectile(int32_t weaponIndex, const KillableRef& target) {
  Opponents* opponents = FindPort<Opponents>();
  if (opponents == nullptr || throwingProjectilePrefab == nullptr) {
    Log::Warning("PlayerAttackController: {} - the weapon is not thrown",
                 opponents == nullptr ? "no SecurityManager in the scene to pool it" : "no throwingProjectilePrefab");
    return;
  }
  auto* projectile = opponents->ProjectilePool().GetObj<ThrowingProjectile>(throwingProjectilePrefab,
                                                                            opponents->ProjectileParentTransf());
  if (projectile == nullptr) return;
  // A projectile from the pool may have been used for another weapon before, so its index is set
  // before it is fired.
  projectile->SetWeaponIndex(weaponIndex);
  const Vector3 start = throwingProjectileStartTransf ? throwingProjectileStartTransf->GetTransform().Position()
                                                      : playerTransf().Position();
  projectile->Fire(start, target);
}

Routine PlayerAttackController::ISlash(KillableRef target) {
  if (playerAnim) playerAnim->Play("AttackingSword");
  SoundManager::PlaySlashSound();
  isInAttackAnimation = true;
  // The sword is in the hand exactly while an attack plays.
  if (PlayerSkin* skin = CurrentSkin()) skin->ToggleWeapon(true);
  ToggleWeaponTrail(true);
  co_await Seconds(kSlashHitTime);

  // The target is tested again because it may have gone during the wait. Reach and angle are not,
  // so an enemy who steps away after the swing began still dies.
  if (target) target->Die();
  co_await Seconds(kSlashRecoverTime);

  isInAttackAnimation = false;
  ToggleWeaponTrail(false);
  if (PlayerSkin* skin = CurrentSkin()) skin->ToggleWeapon(false);
  if (Player* hero = Hero()) hero->PlayAnim();
}

}  // namespace hb
