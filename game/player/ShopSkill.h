#pragma once

#include "engine/core/Math.h"
#include "engine/render/CpuTexture.h"
#include "game/core/MissionTypes.h"
#include "game/ui/PopupKit.h"

#include <string>
#include <vector>

namespace hb {

// A skill as the merchant sells it and the skill badges show it: its name and
// colour, its picture and two short lines of description with their font
// sizes. Authored once per skill (AuthoredShopSkills).
class ShopSkill {
 public:
  Skill skillName = Skill::Invisibility;
  float appearanceRate = 0;  // how often the merchant offers it, relative to the others
  std::string nameString;
  Vector4 nameColor{1, 1, 1, 1};  // made from 8-bit RGBA (Rgba)
  PopupKit::LazyPicture shopAvatar;
  std::string descriptionStr1;
  std::string descriptionStr2;
  int descriptionTextSize1 = 40;  // canvas units per em
  int descriptionTextSize2 = 40;

  Skill SkillName() const { return skillName; }
  float AppearanceRate() const { return appearanceRate; }
  const std::string& NameString() const { return nameString; }
  const Vector4& NameColor() const { return nameColor; }
  // Absent without an interface system.
  const CpuTexture* ShopAvatar() const { return shopAvatar.Get(); }
  const std::string& DescriptionStr1() const { return descriptionStr1; }
  const std::string& DescriptionStr2() const { return descriptionStr2; }
  int DescriptionTextSize1() const { return descriptionTextSize1; }
  int DescriptionTextSize2() const { return descriptionTextSize2; }
};

// One record per Skill, in the enumeration's order. The pictures are kept by
// the interface system, so take the list again in each engine.
std::vector<ShopSkill> AuthoredShopSkills();

}  // namespace hb
