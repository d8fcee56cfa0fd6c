/*
 * Hangs a picked-up object under the hero with its collider off and gives it back to the stage on
 * a drop. The item, the carried reference, the wall's layer and the drop button have to change
 * together, so both kinds of drop share ResetItem and SetDown. They differ in what happens to the
 * girl and in whether the dropping animation plays.
 */
#include "game/player/PlayerPickupController.h"

#include "engine/animation/Animator.h"
#include "engine/platform/Input.h"
#include "game/core/MissionPorts.h"
#include "game/level/MoveableObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerAvatar.h"

namespace hb {
namespace {

bool IsGirl(const MoveableObject& mo) { return mo.GetEntity().CompareTag("Girl"); }
bool IsWall(const MoveableObject& mo) { return mo.GetEntity().CompareTag("MoveableWall"); }

}  // namespace

void PlayerPickupController::PickUpMovebleObject(MoveableObject& mo) {
  Player* player = GetComponent<Player>();
  if (PlayerSkin* skin = player && player->Avatar() ? player->Avatar()->CurrentSkin() : nullptr)
    skin->ToggleWeapon(false);
  // The item must be Object before PlayAnim, or the animation would be chosen for the weapon.
  Item = PlayerItem::Object;
  if (player) player->PlayAnim();
  mo.ToggleCollider(false);
  Transform& transf = mo.Transf();
  // The world pose is not kept, since the holding pose replaces it at once. Without a pickup node
  // the object hangs from the hero himself.
  transf.SetParent(pickupTransf ? &pickupTransf->GetTransform() : &GetTransform(), false);
  transf.SetLocalPosition(mo.HoldingPosition());
  transf.SetLocalRotation(mo.HoldingRotation());
  PickedUpObject.Reset(&mo);
  if (IsWall(mo)) {
    mo.GetEntity().SetLayer(kCarriedWallLayer);
    mo.ToggleHintParticle(false);
  } else if (IsGirl(mo)) {
    mo.GetCarried();
  }
  // The button's state is read from PickedUpObject, so this comes after the reference is set, and
  // in SetDown after it is cleared.
  ToggleDropBtn();
}

void PlayerPickupController::DropMoveableObject() {
  MoveableObject* mo = PickedUpObject.Get();
  if (mo == nullptr || IsGirl(*mo)) return;
  ResetItem();
  if (anim) anim->Play("Dropping");
  SetDown(*mo);
}

void PlayerPickupController::DropMoveableObjectEndgame() {
  MoveableObject* mo = PickedUpObject.Get();
  if (mo == nullptr) return;
  ResetItem();
  SetDown(*mo);
  // She is tied once she is back on the stage, with her collider on.
  if (IsGirl(*mo)) mo->GetTied();
}

void PlayerPickupController::SetDown(MoveableObject& mo) {
  Entity* stage = MissionPhase::Get().IsInLevelDesignMode() ? nullptr : LevelSections::Get().StageEnvironmentTransf();
  Transform& transf = mo.Transf();
  // Keeping the world pose here lets the object hold the yaw it had in the arms; the lines below
  // replace its position and remove its tilt.
  transf.SetParent(stage != nullptr ? &stage->GetTransform() : nullptr, true);

  Vector3 facing = rotTransf ? rotTransf->GetTransform().Forward() : GetTransform().Forward();
  facing.y = 0;
  // Flattening can shorten the vector, so it is normalized again: (0.6, 0.8, 0) becomes (1, 0, 0).
  // A facing straight up or down leaves nothing to normalize and falls back to kForward.
  facing = glm::length(facing) > 1e-6f ? glm::normalize(facing) : kForward;
  Vector3 position = GetTransform().Position() + facing;
  position.y = mo.PosY();
  transf.SetPosition(position);
  transf.SetEulerAngles({0, transf.EulerAngles().y, 0});

  if (IsWall(mo)) mo.GetEntity().SetLayer(kPlacedWallLayer);
  mo.ToggleCollider(true);
  PickedUpObject.Reset();
  ToggleDropBtn();
}

void PlayerPickupController::ToggleDropBtn() {
  if (dropBtnObj) dropBtnObj->SetActive(PickedUpObject && IsWall(*PickedUpObject));
}

void PlayerPickupController::ClearMoveableObject() {
  // The item is left unchanged here; returning to the sword or gun is ResetItem's work.
  if (MoveableObject* mo = PickedUpObject.Get()) Destroy(mo->GetEntity());
  PickedUpObject.Reset();
  ToggleDropBtn();
}

void PlayerPickupController::Update() {
  if (dropKeyEnabled && Input::GetKeyDown(Key::Space)) DropMoveableObject();
}

void PlayerPickupController::ResetItem() {
  const PlayerAttackController* attack = GetComponent<PlayerAttackController>();
  Item = attack != nullptr && attack->UsingGun ? PlayerItem::Gun : PlayerItem::Sword;
}

}  // namespace hb
