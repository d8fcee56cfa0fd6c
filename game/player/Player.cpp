/*
 * Holds the hero's state and turns events such as shots, volume contacts and gained skills into
 * changes of it. Setters update the matching visuals, and some publish events for the rest of the
 * game. A shot wears down the armour before it reaches Die, which spends a life and then starts
 * the revive routine or announces the final loss. Invisibility is worked out from the other state
 * in LateUpdate, so a value set elsewhere lasts only until then.
 */
#include "game/player/Player.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/core/MissionPorts.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/Bush.h"
#include "game/level/MoveableObject.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerAvatar.h"
#include "game/player/PlayerEffectStore.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerPickupController.h"

#include <algorithm>
#include <string>

namespace hb {
namespace {

// The component on `entity` or the nearest ancestor that has one: a tagged
// volume may sit below the object it belongs to.
template <typename T>
T* FindUp(Entity& entity) {
  // The entity itself is tested first, so a component on the volume wins over one on its parents.
  for (Entity* e = &entity; e != nullptr; e = e->Parent())
    if (T* found = e->GetComponent<T>()) return found;
  return nullptr;
}

// Plays a bush's "Bush" or "Idle" state: through its Bush component, or on
// the animator of a bare volume (a test's, a designer's).
void PlayBushState(Entity& entity, bool entering) {
  if (Bush* bush = FindUp<Bush>(entity)) {
    if (entering) {
      bush->PlayBushAnim();
    } else {
      bush->PlayIdleAnim();
    }
  } else if (Animator* animator = entity.GetComponentInChildren<Animator>(true)) {
    animator->Play(entering ? "Bush" : "Idle");
  }
}

}  // namespace

void Player::Start() {
  if (avatar) avatar->ChangeSkin(PlayerDataManager::PlayerData().equippedSkin);
}

PlayerAttackController* Player::AttackController() {
  if (!attackController) attackController.Reset(GetComponent<PlayerAttackController>());
  return attackController.Get();
}

void Player::AcquireThrowWeapon(int32_t weaponIndex, int32_t ammo) {
  if (PlayerAttackController* attack = AttackController()) attack->AcquireThrowWeapon(weaponIndex, ammo);
}

bool Player::Seen() const { return StageAlarm::Get().IsInAlertState(); }

void Player::SetInvisible(bool value) {
  // LateUpdate calls this every frame; without the early return the puff would replay for as long
  // as he stays invisible.
  if (invisible == value) return;
  invisible = value;
  if (avatar) avatar->ToggleInvisibility(value);
  if (effectStore) effectStore->ToggleInvisibleRing(value);
  if (value && effectStore) effectStore->PlayInvisibleParticle();
}

void Player::SetBulletBlockCount(int32_t value) {
  // An unchanged count publishes nothing, so setting 0 on a hero without armour does not report a
  // lost skill.
  if (bulletBlockCount == value) return;
  if (effectStore) effectStore->SetBulletBlockCount(value);
  bulletBlockCount = value;
  if (value == 0) {
    Publish(*this, SkillLost{Skill::Armor});
  } else if (value == 1) {
    Publish(*this, ArmorDimmed{});
  }
}

void Player::SetStonks(bool value) {
  if (stonks == value) return;
  stonks = value;
  if (effectStore) effectStore->ToggleStonksParticle(value);
}

void Player::SetLives(int32_t value) {
  lives = value;
  // There is no early return for an equal value, so each call also brings the ring into line with
  // the count.
  if (haloRingObj) haloRingObj->SetActive(value == 2);
}

void Player::SetDoubleSpeed(bool value) {
  if (doubleSpeed == value) return;
  doubleSpeed = value;
  if (effectStore) effectStore->ToggleDoubleSpeedParticle(value);
}

void Player::ActivateSkill(Skill skill) {
  // The skill panel hears of it first, then the effect starts.
  Publish(*this, SkillGained{skill});
  switch (skill) {
    case Skill::Invisibility: InvisibleWhenStandingStill = true; break;
    // Skills set values and do not add to them: armour taken again at 1 goes back to 2, and a
    // second Revive still leaves 2 lives.
    case Skill::Armor: SetBulletBlockCount(2); break;
    case Skill::MoneyX3: SetStonks(true); break;
    case Skill::Revive: SetLives(2); break;
    case Skill::HermesSandals: SetDoubleSpeed(true); break;
    default: Log::Warning("Player.ActivateSkill: no skill {}", static_cast<int>(skill)); break;
  }
}

bool Player::InvisibilityNow() {
  // Tested before everything else, so during the grace period he stays invisible even while
  // walking or in sight of a watcher.
  if (justRevived) return true;
  if (IsDead || !InvisibleWhenStandingStill) return false;
  if (StageAlarm::Get().IsPlayerInSight()) return false;
  // Without a movement controller he counts as standing still.
  if (movementController && movementController->State != PlayerMovementState::Idling) return false;
  if (PlayerAttackController* attack = AttackController(); attack != nullptr && attack->IsInAttackAnimation())
    return false;
  return MissionPhase::Get().GetMovementProtocol() == MovementProtocol::InStage;
}

void Player::LateUpdate() { SetInvisible(InvisibilityNow()); }

void Player::ToggleBushEffects(bool on) {
  if (effectStore) effectStore->ToggleBushEffects(on);
}

// Empties the list along with the flag and effects. A later exit from one of these bushes then
// finds no entry and changes nothing here.
void Player::LeaveBushes() {
  InBush = false;
  BushObjects.clear();
  if (inBushObj) inBushObj->SetActive(false);
  ToggleBushEffects(false);
}

void Player::ResetFacing() {
  if (!rotTransf) return;
  rotTransf->GetTransform().SetLocalPosition(Vector3(0));
  rotTransf->GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
}

// Prepares the hero for a stage. Lives, armour and skill flags are not reset here, so they carry
// over. The item, IsDead and State must be set before PlayAnim, which returns early for a dead
// hero and builds the animation name from the other two.
void Player::StartLevel() {
  if (pickupController) pickupController->ResetItem();
  Moveable = true;
  IsDead = false;
  SetInvisible(false);
  LeaveBushes();
  if (movementController) movementController->State = PlayerMovementState::Idling;
  ResetFacing();
  PlayAnim();
  if (const SectionData* section = movementController ? movementController->CurrentSectionData() : nullptr) {
    // Half a bridge before the section.
    Transf().SetPosition(
        {section->startPoint.x, 0, section->startPoint.z - LevelSections::Get().BridgeLength() * 0.5f});
  } else {
    Log::Warning("Player.StartLevel: no section {} in the level; the hero stays where it is",
                 MissionPhase::Get().Section());
  }
  if (pickupController) pickupController->ClearMoveableObject();
  // Undoes the combat stop that Die makes.
  if (PlayerAttackController* attack = AttackController()) attack->InCombat = true;
  if (PlayerSkin* skin = avatar ? avatar->CurrentSkin() : nullptr) {
    skin->ToggleWeapon(false);
    skin->ToggleBackWeapon(false);
  }
}

void Player::StartLevelDesignMode() {
  // Unlike StartLevel, this drops any extra life, and the halo ring with it.
  SetLives(1);
  if (pickupController) pickupController->ResetItem();
  Moveable = true;
  IsDead = false;
  SetInvisible(false);
  LeaveBushes();
  if (movementController) movementController->State = PlayerMovementState::Idling;
  ResetFacing();
  PlayAnim();
  if (pickupController) pickupController->ClearMoveableObject();
  if (PlayerAttackController* attack = AttackController()) attack->InCombat = true;
  if (PlayerSkin* skin = avatar ? avatar->CurrentSkin() : nullptr) skin->ToggleWeapon(false);
}

void Player::PlayAnim() {
  // Keeps a state or item change after death from replacing the "Dying" animation.
  if (IsDead || !anim) return;
  const PlayerMovementState state = movementController ? movementController->State : PlayerMovementState::Idling;
  const PlayerItem item = pickupController ? pickupController->Item : PlayerItem::Sword;
  std::string name(NameOf(state));
  name += NameOf(item);
  anim->Play(name);
}

void Player::GetShot() {
  // Comes before the armour test, so ignored shots do not use up blocks.
  if (invincible) return;
  if (bulletBlockCount > 0) {
    // From a count of 2, the first shot leaves 1, the second leaves 0, and the third reaches Die.
    SetBulletBlockCount(bulletBlockCount - 1);
    return;
  }
  Die();
}

void Player::Die() {
  if (pickupController) pickupController->DropMoveableObjectEndgame();
  IsDead = true;
  if (movementController) movementController->ResetRB();
  if (PlayerAttackController* attack = AttackController()) attack->InCombat = false;
  if (anim) anim->Play("Dying");
  Publish(*this, HeroDied{hitRegTransf ? hitRegTransf->GetTransform().Position() : Transf().Position()});
  // Joystick::Update returns early for a dead hero and would miss the finger lifting, so the touch
  // is ended here. After a revive, the player must press again to steer by touch.
  if (Joystick* joystick = Joystick::Instance()) joystick->Release();
  // Spent before the branches below, which depend on the result: 2 becomes 1 and revives him, 1
  // becomes 0 and ends the attempt.
  SetLives(lives - 1);

  // A designed stage ends at the first death, whatever lives remain.
  if (MissionPhase::Get().IsInLevelDesignMode()) {
    Publish(*this, DesignedStageEnded{false});
    return;
  }
  if (lives > 0) {
    StartRoutine(IRevive(kReviveDelay, kReviveGraceTime));
  } else {
    Publish(*this, HeroOutOfLives{kLossPopupDelay});
  }
}

void Player::ReviveAfterAd() {
  // The final death left 0 lives; this one is granted at once, before the delay runs.
  SetLives(1);
  StartRoutine(IRevive(kReviveAfterAdDelay, kReviveGraceTime));
}

// Waits out the delay, revives the hero, then holds the grace period. Die switched InCombat off,
// and it comes back only after the grace, so he cannot be seen or fight until then.
Routine Player::IRevive(float delay, float invulTime) {
  co_await Seconds(delay);
  justRevived = true;
  Revive();
  // Invisible at once: a cone that looks later in this frame must not see him.
  SetInvisible(InvisibilityNow());
  co_await Seconds(invulTime);
  if (PlayerAttackController* attack = AttackController()) attack->InCombat = true;
  // Visibility is not changed here; the next LateUpdate applies the rule again, and he may stay
  // invisible through the skill.
  justRevived = false;
}

void Player::Revive() {
  Publish(*this, HeroRevived{});
  Publish(*this, SkillLost{Skill::Revive});
  if (effectStore) effectStore->PlayReviveParticle();
  PlayerDataManager::PlayerData().alreadyRevived = true;
  // Must come before PlayAnim, which does nothing while he is dead. Lives are not touched here, as
  // the callers have already settled them.
  IsDead = false;
  if (movementController) movementController->State = PlayerMovementState::Idling;
  ResetFacing();
  PlayAnim();
}

void Player::OnVolumeEnter(Entity& entity) {
  if (entity.CompareTag("Bush")) {
    InBush = true;
    if (inBushObj) inBushObj->SetActive(true);
    ToggleBushEffects(true);
    // One entry per contact, so overlapping bushes are counted separately and OnVolumeExit knows
    // when the last one is left.
    BushObjects.emplace_back(&entity);
    PlayBushState(entity, true);
  } else if (entity.CompareTag("Girl") || entity.CompareTag("MoveableWall")) {
    MoveableObject* object = FindUp<MoveableObject>(entity);
    if (object == nullptr) {
      Log::Warning("'{}' is tagged {} but has no MoveableObject", entity.Path(), entity.Tag());
    } else if (pickupController) {
      pickupController->PickUpMovebleObject(*object);
    }
  } else if (entity.CompareTag("SkinModel")) {
    if (avatar) avatar->ChangeSkin(LevelSections::Get().OfferedSkin());
    // Switching the pickup off means it is taken once; the sword below is handled the same way,
    // while the merchant stays and can be touched again.
    entity.SetActive(false);
    if (effectStore) effectStore->PlayChangeSkinParticle();
  } else if (entity.CompareTag("Merchant")) {
    Publish(*this, MerchantTouched{});
  } else if (entity.CompareTag("Sword")) {
    if (PlayerAttackController* attack = AttackController()) attack->AcquireSword();
    entity.SetActive(false);
  }
}

void Player::OnVolumeExit(Entity& entity) {
  if (!entity.CompareTag("Bush")) return;
  // Runs before the list is searched, so the bush goes back to idle even if LeaveBushes has
  // already dropped its entry.
  PlayBushState(entity, false);
  auto it =
      std::find_if(BushObjects.begin(), BushObjects.end(), [&](const Ref<Entity>& bush) { return bush == &entity; });
  if (it == BushObjects.end()) return;
  BushObjects.erase(it);
  // Walking from one bush into an overlapping one leaves an entry here, so the flag and the
  // rustling carry on without a break.
  if (!BushObjects.empty()) return;
  InBush = false;
  if (inBushObj) inBushObj->SetActive(false);
  ToggleBushEffects(false);
}

void PlayerTriggerVolume::OnTriggerEnter(Collider& other) {
  // Passes on the entity of the other collider, since its tag decides what the contact means.
  if (player) player->OnVolumeEnter(other.GetEntity());
}

void PlayerTriggerVolume::OnTriggerExit(Collider& other) {
  if (player) player->OnVolumeExit(other.GetEntity());
}

}  // namespace hb
