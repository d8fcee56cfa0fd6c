#pragma once

// Small stages for the watchers' tests: the game flow as the cones and
// bullets see it, the hero (a Player on a capsule tagged "Player"), the
// security manager with a parent for its projectiles, and walls and bushes
// built in code.

#include "engine/core/Engine.h"
#include "game/core/Layers.h"
#include "game/player/Player.h"
#include "game/security/SecurityManager.h"
#include "support/FakeMission.h"
#include "support/TestEngine.h"

#include <string>

namespace hb {
class ArcFOV;
class SecurityAgent;
}  // namespace hb

namespace hb::test {

// A flat stage (no ground: nothing here falls) in the stage phase, with the
// hero standing out of sight at (0, 0, -30) and the security manager.
class WatcherTest : public EngineTest {
 protected:
  WatcherTest();

  // A solid box on the Obstacle layer, tagged "Obstacle" unless said otherwise.
  Entity& MakeBox(const Vector3& center, const Vector3& size, const std::string& tag = "Obstacle",
                  int layer = Layers::Obstacle);
  // A bush the hero can be put in (tag "Bush", a trigger on the Bush layer).
  Entity& MakeBush(const Vector3& center);
  // An arc cone standing at `position` facing `yaw`, reporting to `agent`.
  ArcFOV& MakeCone(const Vector3& position, float yaw, SecurityAgent* agent);
  // Moves the hero's feet to `position` and lets the physics world see it.
  void PlaceHero(const Vector3& position);
  // Frames for the cones' sight tests to run at least once (0.05 s).
  void SightFrames() { Frames(4); }

  FakeMission* flow = nullptr;
  Player* hero = nullptr;
  SecurityManager* manager = nullptr;
};

}  // namespace hb::test
