#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "game/core/Layers.h"
#include "game/player/IKillable.h"
#include "game/player/ThrowingProjectile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace hb {

class Animator;
class Player;
class PlayerSkin;

// The hero's weapons, on the hero's entity beside Player. With the sword he
// slashes, without any button, every living enemy close in front of him; with
// a throwing weapon bought from the merchant he throws, through the ranged
// attack button, at the nearest living enemy in range. Slashes and throws
// share one cooldown.
class PlayerAttackController : public Component {
 public:
  enum class WeaponType { Sword = 0, Gun = 1, ThrowWeapon = 2 };

  // Seconds of the attack routines: a throw leaves the hand after
  // kThrowDrawTime and the hero recovers kThrowRecoverTime later; a slash
  // kills after kSlashHitTime and ends kSlashRecoverTime later.
  static constexpr float kThrowDrawTime = 0.25f;
  static constexpr float kThrowRecoverTime = 0.35f;
  static constexpr float kSlashHitTime = 0.17f;
  static constexpr float kSlashRecoverTime = 0.18f;
  // Radius of the range ring's mesh at scale 1, world units.
  static constexpr float kRangeRingRadius = 5;

  // ---- authored ----
  Ref<Animator> playerAnim;                                // plays "AttackingSword" and "Throwing"
  Ref<Entity> playerRotTransf;                             // the hero's facing node
  Ref<Entity> throwingProjectileStartTransf;               // thrown weapons leave from here (the right hand)
  float slashRange = 2;                                    // sword reach, world units
  float throwRange = 6;                                    // throwing reach, world units
  float attackAngle = 120;                                 // full opening of the sword's cone, degrees
  float attackSpeed = 2;                                   // attacks per second: the cooldown is 1 / attackSpeed
  LayerMask attackBlockMask = LayerBit(Layers::Obstacle);  // what stops a slash
  // Height above the feet at which the slash ray runs between the hero and
  // the enemy: at the feet it would run in the plane of the walls' bottoms.
  float slashHeight = 1;
  bool notAttacking = false;                         // the hero never attacks
  std::vector<Ref<Entity>> handThrowWeaponObjs;      // the hand model of each weapon index
  Ref<Entity> rangedAttackBtnObj;                    // the ranged attack button
  Ref<Image> rangedAttackBtnFillImg;                 // its cooldown fill, 0 to 1
  const Prefab* throwingProjectilePrefab = nullptr;  // root carries a ThrowingProjectile
  Ref<MeshRenderer> rangeSpriteRend;                 // the throwing-range ring around the hero (own material)
  Vector4 inRangeColor{1, 1, 1, 0.55f};              // the ring with a target in range
  Vector4 outOfRangeColor{1, 0.35f, 0.3f, 0.35f};    // and without

  // ---- state ----
  WeaponType weaponType = WeaponType::Sword;     // the ranged weapon in use; Sword: none
  bool hasSword = true;                          // owns the sword (authored start value)
  bool UsingGun = false;                         // the base item is the gun (authored)
  bool InCombat = false;                         // attacks allowed (set by the hero's stage start)
  float timeTilNextAttack = 0;                   // cooldown, seconds; attacks need it at or below 0
  std::array<int32_t, 2> inMapWeaponData{0, 0};  // the ranged weapon: [weapon index, ammunition]
  Vector3 d{0, 0, 0};                            // scratch: offset to the last candidate tested
  float angle = 0;                               // scratch: its angle from the facing, degrees
  KillableRef throwTarget;                       // the ranged target of this frame, or none

  // Where the enemies come from: fills `out` in list order and returns false
  // while there is no list. Unset, they are the guards of the stage's
  // SecurityManager (none before its first stage).
  std::function<bool(std::vector<IKillable*>& out)> candidateSource;

  bool IsInAttackAnimation() const { return isInAttackAnimation; }
  // The hero's root node.
  Transform& playerTransf() const;

  // Touching a "Sword" pickup: the sword is his, on his back and in his hand.
  void AcquireSword();
  // Equips a ranged weapon with `ammo` throws, replacing one held before.
  void AcquireThrowWeapon(int32_t weaponIndex, int32_t ammo);
  // The ranged attack button: throws at this frame's target, if any and the
  // cooldown is over.
  void Throw();
  // The last throw is gone: back to the sword alone, button and ring hidden.
  void OnAmmoRanOut();
  void ShowHandWeapon();
  void HideHandWeapon();
  // The button's cooldown fill (1 once the next attack may go) and the button shown.
  void UpdateRangedAttackBtnFill();
  // The sword's cone test: in reach, no wall between, strictly inside the
  // half angle on either side of the facing.
  bool IsInSlashAngle(IKillable& candidate);

  void Update() override;

  Routine IThrow(KillableRef target);
  Routine ISlash(KillableRef target);

 private:
  Player* Hero() const;
  PlayerSkin* CurrentSkin() const;
  // Fills `candidates`; false while there is no list.
  bool GatherCandidates();
  bool AttacksBlocked(const Player& hero) const;
  void MeleeCheck();
  void UpdateRangedTarget();
  void ToggleRangedAttackBtn(bool show);
  void ToggleRangeRing(bool show);
  void ToggleWeaponTrail(bool emit);
  void LaunchProjectile(int32_t weaponIndex, const KillableRef& target);

  bool isInAttackAnimation = false;
  std::vector<IKillable*> candidates;  // this frame's enemies, reused
};

}  // namespace hb
