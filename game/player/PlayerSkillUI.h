#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "game/player/ShopSkill.h"
#include "game/ui/AnimatedUI.h"

#include <cstdint>

namespace hb {

// One badge of the skill row: the skill's picture at its slot, popping up when
// the skill is gained, sliding left when a badge before it goes, dimmed when
// the armour has one layer left and shrinking away when the skill is lost.
class PlayerSkillUI : public AnimatedUI {
 public:
  // ---- authored ----
  Ref<Image> avatarImg;                // the picture
  float animSpeed = 5;                 // 1 / seconds of the pop-up, the shrinking and the dimming
  float highlightSizeIncrease = 0.2f;  // the swell after the pop-up, a fraction of the size
  float moveSpeed = 1200;              // sliding to a new slot, canvas units per second

  // ---- state ----
  float currentPosX = 0;  // the anchored x shown

  const ShopSkill& Skill() const { return skill; }
  int32_t Index() const { return index; }
  void SetIndex(int32_t slot) { index = slot; }
  // The slot's anchored position in the panel's row.
  float posX() const;
  float posY() const;

  // Shows `shopSkill` at slot `slot` at once and pops it up.
  void InitShopSkill(const ShopSkill& shopSkill, int32_t slot);
  // Shrinks the badge away, then deactivates it.
  void Disappear();
  // Fades the picture to 100 / 255 opacity.
  void Dim();

  void Update() override;

  Routine IInitShopSkill();
  Routine IDisappear();

 private:
  ShopSkill skill;
  int32_t index = 0;
};

}  // namespace hb
