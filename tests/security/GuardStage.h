#pragma once

// Small stages for the security manager's and the guards' tests, built in
// code: platforms and walls with colliders and a navigation mesh built from
// them, the game flow as the security sees it (in a normal stage), the hero (a
// Player on a capsule tagged "Player"), the security manager with its hit
// effects and its list of placed agents, the level builder with the stage's
// exit (the next bridge's south wall and the exit gate), and guards made from
// the real guard prefab.

#include "engine/core/Math.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Prefab.h"
#include "game/core/Layers.h"
#include "game/level/Blockage.h"
#include "game/level/Bridge.h"
#include "game/level/CameraShakeControl.h"
#include "game/level/LevelManager.h"
#include "game/player/Player.h"
#include "game/security/Guard.h"
#include "game/security/SecurityAgent.h"
#include "game/security/SecurityManager.h"
#include "game/security/SecurityPrefabs.h"
#include "support/FakeMission.h"
#include "support/TestEngine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hb::test {

// One point of a guard's route, in world coordinates.
struct RoutePoint {
  Vector3 position{0, 0, 0};
  bool isSpawnPoint = false;
  bool isStopPoint = false;
  float angle1 = 0;
  float angle2 = 0;
  int turns = 1;
  float interval = 0;
  bool isClockwiseFirst = false;
};

// A 20 × 20 platform centred on the origin with the hero at (0, 0, -8),
// facing +z, and nothing else until the test adds it.
class GuardStageTest : public EngineTest {
 protected:
  GuardStageTest();
  ~GuardStageTest() override;

  // A walkable slab x0..x1, z0..z1 with its top at y = 0 (Ground layer).
  Entity& MakePlatform(float x0, float x1, float z0, float z1);
  // A wall (Obstacle layer, tag "Obstacle") carved out of the navigation mesh.
  Entity& MakeWall(const Vector3& center, const Vector3& size);
  // A bush trigger (layer Bush, tag "Bush") lying on the ground.
  Entity& MakeBush(const Vector3& center, const Vector3& size);
  // Builds the navigation mesh from everything made so far.
  void BuildNavMesh();

  // A guard from the guard prefab (taken from the level builder's pool as the
  // level builder does), facing `yaw`, with its route; placed for the stage
  // but not started.
  Guard& PlaceGuard(const std::vector<RoutePoint>& route, float yaw = 0);
  // A plain watcher standing for a camera or a machine gun: its sight flag is
  // set by the test.
  SecurityAgent& PlaceWatcher(const std::string& name);
  // The agents placed so far become the stage's; StartStage, then the frame
  // that starts them.
  void StartStage();

  void PlaceHero(const Vector3& position);
  void RunSeconds(double seconds) { Frames(std::lround(seconds * 60)); }
  // Runs frames until `done` holds, at most `maxSeconds`; false if it never did.
  template <typename Predicate>
  bool RunUntil(Predicate done, double maxSeconds) {
    for (long frame = 0; frame < std::lround(maxSeconds * 60); ++frame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Lets the guards' reachability checks run (more than 0.2 s).
  void PathCheckFrames() { Frames(14); }

  // Horizontal yaw from a guard to the hero, degrees.
  float YawToHero(const Guard& guard) const;
  // The exit of the stage is barred (the bridge wall and the gate both closed).
  bool ExitClosed() const;
  // The objects the security pool has made from `prefab`, oldest first.
  std::vector<PoolObject*> Pooled(const Prefab* prefab);

  std::filesystem::path dataFolder;
  NavigationSystem* navigation = nullptr;
  FakeMission* flow = nullptr;  // one normal section; security calls go to the manager
  Player* hero = nullptr;
  SecurityManager* manager = nullptr;
  LevelManager* level = nullptr;
  CameraShakeControl* shake = nullptr;
  Bridge* exitBridge = nullptr;
  Blockage* exitGate = nullptr;

  SecurityPrefabs watcherPrefabs;  // the bullet the guards fire
  std::unique_ptr<Prefab> guardPrefab;
  std::unique_ptr<Prefab> playerHitReg;
  std::unique_ptr<Prefab> guardHitReg;
  std::vector<SecurityAgent*> placed;
};

}  // namespace hb::test
