#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace hb {

class Entity;
class ShopVehicle;

// One skin's button: its looks are children, all authored inactive.
class MainMenuSkinButtonUI : public Component {
 public:
  Ref<Entity> lockedObj;    // not earned yet: the mission that earns it
  Ref<Entity> adObj;        // earned: a video unlocks it
  Ref<Entity> unlockedObj;  // owned
  Ref<Entity> selectedObj;  // the frame of the equipped skin

  // 0 shows the locked look, 1 the video look, anything else the owned look.
  void Setup(int32_t skinState);
  void Unlock();
  void ToggleSelected(bool on);
};

// The menu's skin panel: the nine skins, each locked, unlockable for a video
// once its mission has been won, or owned. A tap on an owned skin equips it;
// a skin unlocked by a video is equipped at once. The equipped skin is saved
// and worn by the hero riding the chosen boat.
class MainMenuSkinPanelUI : public Component {
 public:
  enum SkinState : int32_t { Locked = 0, Video = 1, Owned = 2 };

  // ---- authored ----
  std::vector<Ref<MainMenuSkinButtonUI>> skinBtnUIs;  // element i is skin i

  // ---- state ----
  std::vector<int32_t> skinStates;  // built at the scene's start

  // The display of the chosen boat, whose rider wears the skin.
  ShopVehicle* vehicle() const;
  int32_t currentSkinIndex() const;
  void setCurrentSkinIndex(int32_t skinIndex);

  void Start() override { InitSkinStates(); }
  void InitSkinStates();
  // Skin button i: the tap, then a video for state 1 or the equip for state 2.
  void InvokeSkinButtonAction(int skinIndex);
  void WatchAdToUnlockSkin(int skinIndex);
  void SelectSkin(int skinIndex);
  void UnlockSkin(int skinIndex);
};

}  // namespace hb
