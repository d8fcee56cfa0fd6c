#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace hb {

// The hero's phase, owned by the mission flow: whether the joystick moves the
// hero and which section boundary checks run.
enum class MovementProtocol { InStasis = 0, InStage = 1, InBridge = 2, InBossChase = 3 };

// Kinds of level section; the level builder makes only the first two.
enum class SectionType {
  MissionNormal = 0,
  MissionRescue = 1,
  MissionBossChase = 2,
  MoneyBonus = 3,
  SkinModel = 4,
  Merchant = 5
};

// Skills bought from the merchant for one level.
enum class Skill { Invisibility = 0, Armor = 1, MoneyX3 = 2, Revive = 3, HermesSandals = 4 };

// One section of a level, on the stage axis (+z): the bridge that leads in
// ends at startPoint, the one that leads out starts at endPoint.
struct SectionData {
  Vector3 startPoint{0, 0, 0};
  Vector3 endPoint{0, 0, 0};
  SectionType sectionType = SectionType::MissionNormal;
  int32_t stageNum = 0;  // stage number from 1 for stage sections, 0 otherwise

  SectionData() = default;
  SectionData(const Vector3& start, const Vector3& end, SectionType type, int32_t stage)
      : startPoint(start), endPoint(end), sectionType(type), stageNum(stage) {}

  bool hasEnemies() const {
    return sectionType == SectionType::MissionNormal || sectionType == SectionType::MissionRescue;
  }
};

}  // namespace hb
