#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/core/Layers.h"
#include "game/player/PlayerTypes.h"

namespace hb {

class Animator;
class MoveableObject;

// Lets the hero carry one object in his arms (a movable wall, or the girl of
// a rescue mission) and owns the item that picks the animation family.
class PlayerPickupController : public Component {
 public:
  // A carried wall neither blocks sight nor slashes; a placed one does.
  static constexpr int kCarriedWallLayer = Layers::Default;
  static constexpr int kPlacedWallLayer = Layers::Obstacle;

  Ref<Animator> anim;
  Ref<Entity> rotTransf;     // the hero's facing node
  Ref<Entity> pickupTransf;  // the node in the hero's arms
  PlayerItem Item = PlayerItem::Sword;
  Ref<MoveableObject> PickedUpObject;
  Ref<Entity> dropBtnObj;       // the drop control, shown only while a wall is carried
  bool dropKeyEnabled = false;  // desktop play: Space drops as the button does

  // Attaches `mo` to the hero's arms; it becomes the carried object.
  void PickUpMovebleObject(MoveableObject& mo);
  // The drop control: sets a carried wall down; the girl is never set down here.
  void DropMoveableObject();
  // The hero's death: sets anything carried down where he fell, the girl tied
  // up again; both can be picked up again after a revive.
  void DropMoveableObjectEndgame();
  // Destroys the carried object (a retry rebuilds the stage's objects).
  void ClearMoveableObject();
  void ResetItem();

  void Update() override;

 private:
  // One unit in front of the hero, upright, at the object's own height, its
  // collider on again so it can be touched (and picked up) once more.
  void SetDown(MoveableObject& mo);
  void ToggleDropBtn();
};

}  // namespace hb
