#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

namespace hb {

class PlayerAvatar;
class Transform;

// One boat on the menu's water: in the shop it shows either its body with a
// select button (owned) or a buy button with its price (not owned); in close
// up it shows its body with the hero riding it. It grows in when bought and
// drives off when the mission starts.
class ShopVehicle : public Component {
 public:
  // Local units the body slides back when the boat drives off.
  static constexpr int speed = 15;
  // Alpha of a buy button whose price the player cannot pay.
  static constexpr float inactiveAlpha = 0.6f;
  // The unlock animation: it grows for 1 / A / w seconds, then swells by A
  // and back over pi / w seconds.
  static constexpr float kUnlockAmplitude = 0.4f;
  static constexpr float kUnlockSpeed = 10;

  // ---- authored ----
  int vehicleIndex = 0;
  Ref<Entity> movingTransf;    // the body: shown when owned, slid away on the drive-off
  Ref<Entity> positionTransf;  // the display's anchor: the zoom's target, scaled when bought
  Ref<Animator> anim;          // the idle rocking
  std::vector<Ref<Entity>> gameObjectsForCloseUpView;
  Ref<Entity> selectBtnObj;
  Ref<Entity> buyBtnObj;  // may be absent (the free boat); its CanvasGroup dims it
  Ref<Entity> handIconObj;
  Ref<Text> priceText;
  Ref<PlayerAvatar> avatar;  // the hero riding the boat

  int VehicleIndex() const { return vehicleIndex; }
  Transform& PositionTransf() const;
  bool Unlocked() const { return GetUnlockBool(vehicleIndex); }
  int32_t Price() const;

  // Whether the record owns boat `vehicleIndex`; a record whose list is
  // too short gets false entries up to it and is saved.
  static bool GetUnlockBool(int vehicleIndex);

  void ChangeAvatarSkin(int32_t skinIndex);
  void SetupForShop();
  void SetupForCloseUpView();
  void ToggleCloseUpView(bool on);
  // Dims the buy button and hides the hand when the price is out of reach.
  void CheckPrice();

  void PlayUnlockAnim(float delay);
  void MoveForward(float t);
  Routine IPlayUnlockAnim(float delay);
  Routine IMoveForward(float t);

 private:
  void SetAnimRunning(bool running);
};

}  // namespace hb
