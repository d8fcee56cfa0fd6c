#pragma once

// The mission flow, the level and the security as the hero sees them, for the
// tests and benchmarks that build a scene without GameManager.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/core/GameEvents.h"
#include "game/core/MissionPorts.h"
#include "game/security/SecurityManager.h"

#include <string>
#include <vector>

namespace hb::test {

// Answers the mission's ports from settable fields and records every notice
// of the scene's event channel. Entering and leaving a section moves the phase
// the way the mission flow does; nothing else happens by itself. Put it on an
// entity of the scene to make it the answerer.
class FakeMission : public Component, public MissionPhase, public LevelSections, public StageAlarm {
 public:
  // ---- answers ----
  MovementProtocol protocol = MovementProtocol::InStage;
  int section = 0;
  bool levelDesign = false;
  bool recording = false;
  bool permanentChasing = false;
  std::vector<SectionData> sections;
  float bridgeLength = 8;
  int stageSetups = 1;
  int levelSkin = 0;
  Ref<Entity> stageEnvironment;
  bool alert = false;
  bool inSight = false;  // a watcher sees the hero
  // The alert and the sight are the scene's SecurityManager's (as in a
  // mission) instead of `alert` and `inSight`.
  bool forwardToSecurity = false;

  // ---- recorded notices ----
  int enterCount = 0;
  int exitCount = 0;
  int exitRefusedCount = 0;
  int playerDeadCount = 0;
  int merchantPopups = 0;
  bool reviveUsed = false;
  std::vector<bool> levelEnds;
  std::vector<bool> endStages;
  std::vector<float> lossPopupDelays;
  std::vector<Skill> removedSkills;
  std::vector<Skill> gainedSkills;
  int armorDimmedCount = 0;
  std::vector<Vector3> undetectionRewards;
  std::vector<int> cashIncreases;
  std::vector<Vector3> hitRegs;
  std::vector<std::string> interstitials;

  void Awake() override {
    Subscribe<SectionEntered>(*this, [this](const SectionEntered&) {
      ++enterCount;
      protocol = MovementProtocol::InStage;
    });
    Subscribe<SectionExited>(*this, [this](const SectionExited&) {
      ++exitCount;
      protocol = MovementProtocol::InBridge;
    });
    Subscribe<ExitRefused>(*this, [this](const ExitRefused&) { ++exitRefusedCount; });
    Subscribe<HeroDied>(*this, [this](const HeroDied& death) {
      hitRegs.push_back(death.hitPosition);
      ++playerDeadCount;
    });
    Subscribe<HeroOutOfLives>(*this, [this](const HeroOutOfLives& loss) {
      levelEnds.push_back(false);
      lossPopupDelays.push_back(loss.lossPopupDelay);
    });
    Subscribe<HeroRevived>(*this, [this](const HeroRevived&) { reviveUsed = true; });
    Subscribe<DesignedStageEnded>(*this, [this](const DesignedStageEnded& end) { endStages.push_back(end.won); });
    Subscribe<CashCounted>(*this, [this](const CashCounted& cash) { cashIncreases.push_back(cash.amount); });
    Subscribe<MerchantTouched>(*this, [this](const MerchantTouched&) { ++merchantPopups; });
    Subscribe<SkillLost>(*this, [this](const SkillLost& lost) { removedSkills.push_back(lost.skill); });
    Subscribe<SkillGained>(*this, [this](const SkillGained& gained) { gainedSkills.push_back(gained.skill); });
    Subscribe<ArmorDimmed>(*this, [this](const ArmorDimmed&) { ++armorDimmedCount; });
    Subscribe<UndetectionRewardDue>(
        *this, [this](const UndetectionRewardDue& reward) { undetectionRewards.push_back(reward.position); });
    Subscribe<InterstitialAsked>(*this,
                                 [this](const InterstitialAsked& asked) { interstitials.push_back(asked.location); });
  }

  MovementProtocol GetMovementProtocol() const override { return protocol; }
  int Section() const override { return section; }
  bool IsInLevelDesignMode() const override { return levelDesign; }
  bool IsInRecordingMode() const override { return recording; }
  bool PermanentChasing() const override { return permanentChasing; }

  const std::vector<SectionData>& Sections() const override { return sections; }
  float BridgeLength() const override { return bridgeLength; }
  int StageSetupCount() const override { return stageSetups; }
  int OfferedSkin() const override { return levelSkin; }
  Entity* StageEnvironmentTransf() const override { return stageEnvironment.Get(); }

  bool IsInAlertState() const override {
    if (!forwardToSecurity) return alert;
    const SecurityManager* manager = SecurityManager::Instance();
    return manager != nullptr && manager->IsInAlertState();
  }
  bool IsPlayerInSight() const override {
    if (!forwardToSecurity) return inSight;
    const SecurityManager* manager = SecurityManager::Instance();
    return manager != nullptr && manager->IsPlayerInSight();
  }
};

}  // namespace hb::test
