/*
 * Keeps a row of badges in step with published skill events. A gain looks up the skill's record
 * and instantiates a badge under the panel; a loss takes the badge off the list and renumbers the
 * rest. The place in the list is the slot, and the badges read the row's layout back through the
 * static getters.
 */
#include "game/player/PlayerSkillUIPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvents.h"
#include "game/player/PlayerSkillUI.h"

#include <algorithm>

namespace hb {

// Badges ask for these values in every update, so a changed layout moves the row. With a start of
// 40 and a spacing of 100, slot 2 lies at 240.
float PlayerSkillUIPanel::StartX() {
  const PlayerSkillUIPanel* panel = Instance();
  return panel != nullptr ? panel->startX : 0;
}
float PlayerSkillUIPanel::DX() {
  const PlayerSkillUIPanel* panel = Instance();
  return panel != nullptr ? panel->dX : 0;
}
float PlayerSkillUIPanel::Y() {
  const PlayerSkillUIPanel* panel = Instance();
  return panel != nullptr ? panel->y : 0;
}

void PlayerSkillUIPanel::Awake() {
  Subscribe<SkillGained>(*this, [this](const SkillGained& notice) {
    const auto record = std::ranges::find(shopSkills, notice.skill, &ShopSkill::SkillName);
    if (record == shopSkills.end()) {
      Log::Warning("PlayerSkillUIPanel: no record of skill {}, so no badge", static_cast<int>(notice.skill));
      return;
    }
    AddSkill(*record);
  });
  Subscribe<SkillLost>(*this, [this](const SkillLost& notice) { RemoveSkill(notice.skill); });
  Subscribe<ArmorDimmed>(*this, [this](const ArmorDimmed&) { DimArmorSkillUI(); });
}

void PlayerSkillUIPanel::AddSkill(const ShopSkill& skill) {
  if (psuiPrefab == nullptr) return;
  Entity* entity = GetEntity().GetScene().Instantiate(*psuiPrefab, &GetEntity());
  auto* badge = entity != nullptr ? entity->GetComponent<PlayerSkillUI>() : nullptr;
  if (badge == nullptr) return;
  // The badge joins the list first, so size minus one is its own slot: the third badge gets 2.
  playerSkillUIs.emplace_back(badge);
  badge->InitShopSkill(skill, static_cast<int32_t>(playerSkillUIs.size()) - 1);
}

void PlayerSkillUIPanel::RemoveSkill(Skill skill) {
  // Dropping the reference does not destroy the badge, which still plays its shrinking and then
  // deactivates itself. References that have gone empty are swept out as well.
  std::erase_if(playerSkillUIs, [skill](const Ref<PlayerSkillUI>& badge) {
    if (!badge) return true;
    if (badge->Skill().SkillName() != skill) return false;
    badge->Disappear();
    return true;
  });
  // After the second of three badges goes, the third changes from slot 2 to 1 and slides over.
  UpdateSkillUIPositions(0);
}

void PlayerSkillUIPanel::DimArmorSkillUI() {
  for (const Ref<PlayerSkillUI>& badge : playerSkillUIs)
    if (badge && badge->Skill().SkillName() == Skill::Armor) badge->Dim();
}

void PlayerSkillUIPanel::UpdateSkillUIPositions(int32_t startIndex) {
  for (auto i = static_cast<size_t>(std::max(startIndex, 0)); i < playerSkillUIs.size(); ++i)
    if (playerSkillUIs[i]) playerSkillUIs[i]->SetIndex(static_cast<int32_t>(i));
}

}  // namespace hb
