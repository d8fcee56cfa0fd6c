#pragma once

// Scenes for the hero's tests: a fake mission answering his questions, input held
// from frame to frame, a small level of platforms and bridges with colliders,
// and the hero built as the game builds it.

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "game/player/HeroBuilder.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerPickupController.h"
#include "support/FakeMission.h"
#include "support/TestEngine.h"

#include <set>
#include <string>
#include <vector>

namespace hb {
class MoveableObject;
}

namespace hb::test {

// Holds the pointer and keys from frame to frame, fed at the start of each
// frame as a window backend would (after the engine clears last frame's edges).
class HeldInput : public EngineSystem {
 public:
  bool pointerHeld = false;
  Vector2 pointer{0, 0};  // window pixels, origin top left
  std::set<Key> keys;
  Vector2 stick{0, 0};  // a game controller's left stick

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
void BuildLevelGeometry(Scene& scene, FakeMission& world, const LevelLayout& layout);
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
  FakeMission* world = nullptr;
  Player* hero = nullptr;
  PlayerMovementController* mover = nullptr;
  PlayerPickupController* pickup = nullptr;
  HeroTuning tuning;
};

}  // namespace hb::test
