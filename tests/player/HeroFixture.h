#pragma once

// Scenes for the hero's tests: a fake game flow behind HeroWorld, input held
// from frame to frame, a small level of platforms and bridges with colliders,
// and the hero built as the game builds it.

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "game/player/HeroBuilder.h"
#include "game/player/HeroWorld.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerPickupController.h"
#include "support/TestEngine.h"

#include <set>
#include <string>
#include <vector>

namespace hb {
class MoveableObject;
}

namespace hb::test {

// The game flow, the level and the security as the hero sees them, recording
// every call. Entering and leaving sections moves the phase the way the game
// flow does; nothing else happens by itself.
class FakeWorld : public Component, public HeroWorld {
 public:
  MovementProtocol protocol = MovementProtocol::InBridge;
  int section = 0;
  bool levelDesign = false;
  bool recording = false;
  bool alert = false;
  std::vector<SectionData> sections;
  float bridgeLength = 8;
  int stageSetups = 3;
  int levelSkin = 0;
  Ref<Entity> stageEnvironment;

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
  bool IsInAlertState() const override { return alert; }
  void SpawnPlayerHitReg(const Vector3& position) override { hitRegs.push_back(position); }
  void OnPlayerDead() override { ++playerDeadCount; }
  void OpenLossPopup(float delay) override { lossPopupDelays.push_back(delay); }
  void OpenMerchantPopup() override { ++merchantPopups; }
  void RemoveSkill(Skill skill) override { removedSkills.push_back(skill); }
  void IncreaseCashUI(int amount, bool) override { cashIncreases.push_back(amount); }
  void ShowInterstitial(const std::string& fsLocation) override { interstitials.push_back(fsLocation); }
};

// Holds the pointer and keys from frame to frame, fed at the start of each
// frame as a window backend would (after the engine clears last frame's edges).
class HeldInput : public EngineSystem {
 public:
  bool pointerHeld = false;
  Vector2 pointer{0, 0};  // window pixels, origin top left
  std::set<Key> keys;

  void BeginFrame() override;
};

// The level: a bridge of bridgeLength before every section, each section a
// platform of stageLength along +z starting at z = bridgeLength.
struct LevelLayout {
  float bridgeLength = 8;
  float stageLength = 16;
  int sectionCount = 3;  // the last is the rescue stage
};

// Builds the ground (platforms and bridges on the Ground layer) and fills the
// world's sections and bridge length.
void BuildLevelGeometry(Scene& scene, FakeWorld& world, const LevelLayout& layout);
// A carried object with a solid box of `size`, its MoveableObject on the root
// (`tag` "MoveableWall" or "Girl").
MoveableObject& MakeMoveableObject(Scene& scene, const std::string& tag, const Vector3& position,
                                   const Vector3& size = Vector3(1, 1, 0.4f));
// A bush: a trigger box tagged "Bush" on the Bush layer.
Entity& MakeBush(Scene& scene, const Vector3& position, const Vector3& size = Vector3(3, 1.5f, 3));
// A trigger volume with a tag (SkinModel, Merchant).
Entity& MakeTaggedVolume(Scene& scene, const std::string& tag, const Vector3& position);

// A level of three sections, the hero standing half a bridge before
// section 0 after StartLevel, the screen at the 1080 × 1920 reference (one
// window pixel per canvas unit), level 1 stage 1 in the player record.
class HeroTest : public EngineTest {
 protected:
  HeroTest();

  // Window pixel of a canvas point (canvas y is up).
  static Vector2 Window(const Vector2& canvasPoint);
  Vector3 HeroPosition() const { return hero->Transf().Position(); }
  // Moves the hero (teleports its body) and lets physics see it.
  void PlaceHero(const Vector3& position);
  void SetLevelAndStage(int level, int stage);

  HeldInput* input = nullptr;
  FakeWorld* world = nullptr;
  Player* hero = nullptr;
  PlayerMovementController* mover = nullptr;
  PlayerPickupController* pickup = nullptr;
  HeroTuning tuning;
};

}  // namespace hb::test
