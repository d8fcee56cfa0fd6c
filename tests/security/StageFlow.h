#pragma once

// The game flow as the watchers see it, for their tests and benchmark.

#include "engine/scene/Component.h"
#include "game/player/HeroWorld.h"

#include <string>
#include <vector>

namespace hb::test {

// The game flow behind HeroWorld: only the phase and the level-design flag
// matter here; the rest is recorded or answered plainly.
class StageFlow : public Component, public HeroWorld {
 public:
  MovementProtocol protocol = MovementProtocol::InStage;
  bool levelDesign = false;
  int playerDeadCount = 0;

  MovementProtocol GetMovementProtocol() const override { return protocol; }
  int Section() const override { return 0; }
  bool IsInLevelDesignMode() const override { return levelDesign; }
  bool IsInRecordingMode() const override { return false; }
  void EnterSection() override {}
  void ExitSection() override {}
  void SendLevelEndEvent(bool) override {}
  void SetIsReviveUsed(bool) override {}
  void EndStage(bool) override {}
  const std::vector<SectionData>& SectionDatas() const override { return sections_; }
  float BridgeLength() const override { return 8; }
  int StageSetupCount() const override { return 1; }
  int LevelSkinIndex() const override { return 0; }
  Entity* StageEnvironmentTransf() const override { return nullptr; }
  bool IsInAlertState() const override { return false; }
  void SpawnPlayerHitReg(const Vector3&) override {}
  void OnPlayerDead() override { ++playerDeadCount; }
  void OpenLossPopup(float) override {}
  void OpenMerchantPopup() override {}
  void RemoveSkill(Skill) override {}
  void IncreaseCashUI(int, bool) override {}
  void ShowInterstitial(const std::string&) override {}

 private:
  std::vector<SectionData> sections_;
};

}  // namespace hb::test
