#pragma once

// The game flow, the level and the security as the hero sees them, for the
// tests and benchmarks that build a scene without GameManager.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/player/HeroWorld.h"
#include "game/security/SecurityManager.h"

#include <string>
#include <vector>

namespace hb::test {

// Answers from settable fields and records every call. Entering and leaving
// a section moves the phase the way the game flow does; nothing else happens
// by itself. Put it on an entity of the scene to make it the HeroWorld.
class FakeHeroWorld : public Component, public HeroWorld {
 public:
  // ---- answers ----
  MovementProtocol protocol = MovementProtocol::InStage;
  int section = 0;
  bool levelDesign = false;
  bool recording = false;
  std::vector<SectionData> sections;
  float bridgeLength = 8;
  int stageSetups = 1;
  int levelSkin = 0;
  Ref<Entity> stageEnvironment;
  bool alert = false;
  // The alert, the hero's hit effect and death go to the scene's
  // SecurityManager (as the game flow forwards them) instead of `alert`.
  bool forwardToSecurity = false;

  // ---- recorded calls ----
  int enterCount = 0;
  int exitCount = 0;
  int playerDeadCount = 0;
  int merchantPopups = 0;
  bool reviveUsed = false;
  std::vector<bool> levelEnds;
  std::vector<bool> endStages;
  std::vector<float> lossPopupDelays;
  std::vector<Skill> removedSkills;
  std::vector<int> cashIncreases;
  std::vector<Vector3> hitRegs;
  std::vector<std::string> interstitials;

  MovementProtocol GetMovementProtocol() const override { return protocol; }
  int Section() const override { return section; }
  bool IsInLevelDesignMode() const override { return levelDesign; }
  bool IsInRecordingMode() const override { return recording; }
  void EnterSection() override {
    ++enterCount;
    protocol = MovementProtocol::InStage;
  }
  void ExitSection() override {
    ++exitCount;
    protocol = MovementProtocol::InBridge;
  }
  void SendLevelEndEvent(bool won) override { levelEnds.push_back(won); }
  void SetIsReviveUsed(bool used) override { reviveUsed = used; }
  void EndStage(bool won) override { endStages.push_back(won); }

  const std::vector<SectionData>& SectionDatas() const override { return sections; }
  float BridgeLength() const override { return bridgeLength; }
  int StageSetupCount() const override { return stageSetups; }
  int LevelSkinIndex() const override { return levelSkin; }
  Entity* StageEnvironmentTransf() const override { return stageEnvironment.Get(); }

  bool IsInAlertState() const override {
    if (!forwardToSecurity) return alert;
    const SecurityManager* manager = SecurityManager::Instance();
    return manager != nullptr && manager->IsInAlertState();
  }
  void SpawnPlayerHitReg(const Vector3& position) override {
    hitRegs.push_back(position);
    if (SecurityManager* manager = Security()) manager->SpawnPlayerHitReg(position);
  }
  void OnPlayerDead() override {
    ++playerDeadCount;
    if (SecurityManager* manager = Security()) manager->OnPlayerDead();
  }

  void OpenLossPopup(float delay) override { lossPopupDelays.push_back(delay); }
  void OpenMerchantPopup() override { ++merchantPopups; }
  void RemoveSkill(Skill skill) override { removedSkills.push_back(skill); }
  void IncreaseCashUI(int amount, bool) override { cashIncreases.push_back(amount); }
  void ShowInterstitial(const std::string& fsLocation) override { interstitials.push_back(fsLocation); }

 private:
  SecurityManager* Security() const { return forwardToSecurity ? SecurityManager::Instance() : nullptr; }
};

}  // namespace hb::test
