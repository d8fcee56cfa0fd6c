#pragma once

// The hero's weapons in a small scene built in code: the hero made as the
// game makes him (BuildHero, then BuildAttackController) standing still at
// the origin facing +z with the ranged attack button on a canvas, the game flow behind HeroWorld in a stage, the
// security manager that pools the thrown weapons, and enemies that are plain
// IKillable components handed to the controller in list order.

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "game/player/AttackBuilder.h"
#include "game/player/HeroWorld.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/ThrowingProjectile.h"
#include "game/security/IKillable.h"
#include "game/security/SecurityManager.h"
#include "support/TestEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb {
class UiSystem;
}

namespace hb::test {

// The game flow as the hero's weapons see it: the phase, the level-design
// flag and the stage's alert.
class AttackWorld : public Component, public HeroWorld {
 public:
  MovementProtocol protocol = MovementProtocol::InStage;
  bool levelDesign = false;
  bool alert = false;

  MovementProtocol GetMovementProtocol() const override { return protocol; }
  int Section() const override { return 0; }
  bool IsInLevelDesignMode() const override { return levelDesign; }
  bool IsInRecordingMode() const override { return false; }
  void EnterSection() override {}
  void ExitSection() override {}
  void SendLevelEndEvent(bool) override {}
  void SetIsReviveUsed(bool) override {}
  void EndStage(bool) override {}
  const std::vector<SectionData>& SectionDatas() const override { return sections; }
  float BridgeLength() const override { return 8; }
  int StageSetupCount() const override { return 1; }
  int LevelSkinIndex() const override { return 0; }
  Entity* StageEnvironmentTransf() const override { return nullptr; }
  bool IsInAlertState() const override { return alert; }
  void SpawnPlayerHitReg(const Vector3&) override {}
  void OnPlayerDead() override {}
  void OpenLossPopup(float) override {}
  void OpenMerchantPopup() override {}
  void RemoveSkill(Skill) override {}
  void IncreaseCashUI(int, bool) override {}
  void ShowInterstitial(const std::string&) override {}

 private:
  std::vector<SectionData> sections;
};

// An enemy that records its deaths (each Die call, dead or not).
class FakeEnemy : public Component, public IKillable {
 public:
  bool dead = false;
  int dieCalls = 0;
  long diedOnFrame = -1;  // frame of the first Die call

  Transform* Transf() const override { return &GetTransform(); }
  bool IsDead() const override { return dead; }
  void Die() override;
};

class AttackTest : public EngineTest {
 public:
  AttackTest();

  // An enemy standing at `position`, appended to the controller's list.
  FakeEnemy& AddEnemy(const Vector3& position, const std::string& name = "Enemy");
  // A solid wall on the Obstacle layer, seen by the next physics query.
  Entity& AddWall(const Vector3& center, const Vector3& size);
  // Turns the hero's facing node to world yaw `degrees`.
  void FaceYaw(float degrees);
  // Frames until `done` holds, at most `limit`; true when it held.
  bool FramesUntil(const std::function<bool()>& done, long limit = 600);
  // Frames covering `seconds` of game time (rounded up).
  void Seconds(float seconds);
  // The thrown weapons the security pool made so far.
  std::vector<ThrowingProjectile*> Projectiles() const;

  AttackTuning tuning;
  UiSystem* ui = nullptr;
  AttackWorld* world = nullptr;
  SecurityManager* security = nullptr;
  Player* hero = nullptr;
  PlayerAttackController* attack = nullptr;
  std::unique_ptr<Prefab> projectilePrefab;
  std::vector<FakeEnemy*> enemies;
};

}  // namespace hb::test
