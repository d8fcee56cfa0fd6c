/*
 * Lists the skills on offer as records of name, colour, description and picture. Record fills in
 * what they share, and the picture is only described here by a key, a size and a function that
 * draws it.
 */
#include "game/player/ShopSkill.h"

#include "game/player/ShopPictures.h"
#include "game/ui/PopupKit.h"

#include <string>

namespace hb {
namespace {

constexpr int kAvatarSize = 160;  // pixels; a badge is about 120 canvas units across

ShopSkill Record(Skill skill, const char* key, std::string name, const Vector4& color, std::string line1,
                 std::string line2) {
  ShopSkill record;
  record.skillName = skill;
  // An equal weight for all, so no skill is favoured over another.
  record.appearanceRate = 1;
  record.nameString = std::move(name);
  record.nameColor = color;
  // The skill is captured by value because the function can run long after Record has returned.
  // Each key must stay unique to its picture.
  record.shopAvatar = {std::string("ShopSkill/") + key, kAvatarSize,
                       [skill] { return ShopPictures::SkillAvatar(skill, kAvatarSize); }};
  record.descriptionStr1 = std::move(line1);
  record.descriptionStr2 = std::move(line2);
  return record;
}

}  // namespace

std::vector<ShopSkill> AuthoredShopSkills() {
  return {
      Record(Skill::Invisibility, "Invisibility", "INVISIBLE", Rgba(170, 120, 255), "Stand still", "to vanish"),
      Record(Skill::Armor, "Armor", "ARMOR", Rgba(80, 160, 255), "Shrugs off", "two shots"),
      Record(Skill::MoneyX3, "MoneyX3", "CASH X3", Rgba(70, 210, 120), "Every kill", "pays triple"),
      Record(Skill::Revive, "Revive", "REVIVE", Rgba(255, 90, 120), "Get up again", "once"),
      Record(Skill::HermesSandals, "HermesSandals", "SWIFT", Rgba(255, 160, 50), "Run faster", "all mission"),
  };
}

}  // namespace hb
