#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/core/MissionTypes.h"
#include "game/core/SceneSingleton.h"
#include "game/player/ShopSkill.h"

#include <cstdint>
#include <vector>

namespace hb {

class PlayerSkillUI;

// The row of skill badges of the gameplay interface, one badge per skill the
// hero holds, in the order they were gained. It follows the skills' notices:
// SkillGained adds a badge, ArmorDimmed dims the armour's, SkillLost removes
// that skill's.
class PlayerSkillUIPanel : public SceneSingleton<PlayerSkillUIPanel> {
 public:
  // ---- authored ----
  const Prefab* psuiPrefab = nullptr;  // one badge; its root carries a PlayerSkillUI
  float startX = 0;                    // anchored x of the first badge, canvas units
  float dX = 0;                        // from one badge to the next
  float y = 0;                         // anchored y of every badge
  std::vector<ShopSkill> shopSkills;   // the records the notices name, by Skill

  // ---- state ----
  std::vector<Ref<PlayerSkillUI>> playerSkillUIs;  // in display order

  // The scene's panel's values, 0 without a panel.
  static float StartX();
  static float DX();
  static float Y();

  void Awake() override;

  // A new badge for `skill` after the others.
  void AddSkill(const ShopSkill& skill);
  // Every badge of `skill` goes; the ones after close the gap.
  void RemoveSkill(Skill skill);
  void DimArmorSkillUI();
  // Badges from `startIndex` on take their place in the list as their slot.
  void UpdateSkillUIPositions(int32_t startIndex);
};

}  // namespace hb
