#pragma once

// The hero's weapons in a small scene built in code: the hero made as the
// game makes him (BuildHero, then BuildAttackController) standing still at
// the origin facing +z with the ranged attack button on a canvas, a fake mission in a stage, the
// security manager that pools the thrown weapons, and enemies that are plain
// IKillable components handed to the controller in list order.

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "game/player/AttackBuilder.h"
#include "game/player/IKillable.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/ThrowingProjectile.h"
#include "game/security/SecurityManager.h"
#include "support/FakeMission.h"
#include "support/TestEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb {
class UiSystem;
}

namespace hb::test {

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
  FakeMission* world = nullptr;  // in a stage, with no sections
  SecurityManager* security = nullptr;
  Player* hero = nullptr;
  PlayerAttackController* attack = nullptr;
  std::unique_ptr<Prefab> projectilePrefab;
  std::vector<FakeEnemy*> enemies;
};

}  // namespace hb::test
