#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/core/MissionTypes.h"
#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <vector>

namespace hb {

class Animator;
class Collider;
class PlayerAvatar;
class PlayerAttackController;
class PlayerEffectStore;
class PlayerMovementController;
class PlayerPickupController;

// The hero: its status flags and skills, the stage start, its trigger
// contacts, death and revive. Its companions sit on the same entity. It asks
// the mission's phase, the level and the stage's watchers through their ports
// and tells what happens to it (death, revive, skills, the merchant's spot) on
// the scene's event channel.
class Player : public SceneSingleton<Player> {
 public:
  // Seconds after a death before the Revive skill brings the hero back, and
  // the grace period that follows a revive.
  static constexpr float kReviveDelay = 3;
  static constexpr float kReviveAfterAdDelay = 1;
  static constexpr float kReviveGraceTime = 3;
  // Seconds between the final death and the loss popup.
  static constexpr float kLossPopupDelay = 0.5f;

  Ref<Entity> rotTransf;     // carries the facing
  Ref<Entity> hitRegTransf;  // where the hit effect appears at death
  Ref<Animator> anim;
  Ref<Entity> inBushObj;     // shown while in a bush
  bool invincible = false;   // developer flag: shots ignored, 1.4 × speed
  Ref<Entity> haloRingObj;   // shown exactly while Lives is 2
  Ref<Entity> cameraTransf;  // the camera rig that travels with the hero

  bool Moveable = false;  // the joystick moves the hero only while set
  bool InBush = false;
  bool IsDead = false;
  // The bushes the hero is inside, in order of entry (once per entry).
  std::vector<Ref<Entity>> BushObjects;
  bool InvisibleWhenStandingStill = false;

  Ref<PlayerAvatar> avatar;
  Ref<PlayerAttackController> attackController;
  Ref<PlayerMovementController> movementController;
  Ref<PlayerPickupController> pickupController;
  Ref<PlayerEffectStore> effectStore;
  bool justRevived = false;  // the grace period after a revive: invisible, no attacks

  Transform& Transf() const { return GetTransform(); }
  Transform* CameraTransf() const { return cameraTransf ? &cameraTransf->GetTransform() : nullptr; }
  bool Invincible() const { return invincible; }
  // The current stage is on alert.
  bool Seen() const;

  PlayerAvatar* Avatar() const { return avatar.Get(); }
  // The attack controller on the hero's entity (found on first use when not set).
  PlayerAttackController* AttackController();
  PlayerMovementController* MovementController() const { return movementController.Get(); }
  PlayerPickupController* PickupController() const { return pickupController.Get(); }
  PlayerEffectStore* EffectStore() const { return effectStore.Get(); }

  // View cones ignore the hero while set. Set every frame by the invisibility
  // rule (InvisibilityNow); a change re-dresses the avatar, and becoming
  // invisible plays the effect store's puff.
  bool Invisible() const { return invisible; }
  void SetInvisible(bool value);
  // Enemy shots the armour still absorbs. A change redraws the shield; then
  // 1 publishes ArmorDimmed and 0 SkillLost{Armor}.
  int32_t BulletBlockCount() const { return bulletBlockCount; }
  void SetBulletBlockCount(int32_t value);
  // Money rewards are tripled; the coin beside the head shows while set.
  bool Stonks() const { return stonks; }
  void SetStonks(bool value);
  // Deaths the hero can still take in this attempt; the halo ring shows at 2.
  int32_t Lives() const { return lives; }
  void SetLives(int32_t value);
  // Speed × 1.5; the speed trail plays while set.
  bool DoubleSpeed() const { return doubleSpeed; }
  void SetDoubleSpeed(bool value);

  // Takes a skill for the rest of the level: publishes SkillGained, then sets
  // its state (Invisibility: InvisibleWhenStandingStill; Armor:
  // BulletBlockCount 2; MoneyX3: Stonks; Revive: Lives 2; HermesSandals:
  // DoubleSpeed).
  void ActivateSkill(Skill skill);
  // The invisibility rule, as of now: during the revive grace; otherwise,
  // with the Invisibility skill, alive, seen by no watcher, standing still,
  // not attacking, and in a stage.
  bool InvisibilityNow();

  void InitGameplay() {}
  // Forwards a bought throwing weapon to the attack controller.
  void AcquireThrowWeapon(int32_t weaponIndex, int32_t ammo);
  // Dresses the hero in the equipped skin of the player record.
  void Start() override;
  // Resets the hero half a bridge before the current section.
  void StartLevel();
  // As StartLevel, without moving the hero, for the level-design scene.
  void StartLevelDesignMode();
  // Plays the movement state named after State and the held item ("WalkingSword").
  void PlayAnim();
  void GetShot();
  void Die();
  // The loss popup's rewarded advertisement: back with one life after 1 s.
  void ReviveAfterAd();
  void Revive();
  Routine IRevive(float delay, float invulTime);

  // Contacts of the hero's trigger volume with the entity of another volume
  // (PlayerTriggerVolume forwards them).
  void OnVolumeEnter(Entity& other);
  void OnVolumeExit(Entity& other);

  // The rustling sound and the leaves (the effect store's bush effects).
  void ToggleBushEffects(bool on);

  // Applies the invisibility rule, after every Update and routine of the
  // frame has moved, attacked or looked.
  void LateUpdate() override;

 private:
  void ResetFacing();
  void LeaveBushes();

  bool invisible = false;
  int32_t bulletBlockCount = 0;
  int32_t lives = 1;  // the authored start value; the Revive skill makes it 2
  bool stonks = false;
  bool doubleSpeed = false;
};

// Sits on the hero's trigger volume and hands its contacts to the Player. The
// hero's body collider meets the same volumes; only this one reports them, so
// each contact counts once.
class PlayerTriggerVolume : public Component {
 public:
  Ref<Player> player;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace hb
