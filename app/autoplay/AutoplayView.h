#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/player/HeroWorld.h"

#include <optional>

namespace hb {

class Entity;
class GameManager;
class PopupVictory;

// What the bot knows of the game in one frame: what a player sees on the
// screen. The stage's layout (sections, the girl, the navigation mesh) is in
// plain view; no guard's, camera's or gun's inner state is read here. When the
// enemies come, what a player sees of them (the view cones on the ground)
// joins this record, and the bot's decisions read it from here.
struct AutoplayView {
  enum class Screen {
    Other,     // a loading screen, or nothing the bot plays
    MainMenu,  // the menu before the first mission
    Gameplay,  // a mission
  };
  Screen screen = Screen::Other;
  // Each loaded Gameplay scene has its own number, so a reload reads as a new attempt.
  long sceneSerial = 0;

  // Main menu: the play button's centre in window pixels, while it is offered.
  std::optional<Vector2> playButton;

  // Gameplay.
  int mission = 0;  // the mission number the game shows ("Mission N")
  MovementProtocol phase = MovementProtocol::InStasis;
  bool paused = false;
  int section = 0;       // index of the current section
  int sectionCount = 0;  // sections of the level
  SectionData current;   // the current section (valid while section < sectionCount)
  float bridgeLength = 0;
  bool heroShown = false;  // the hero stands in the level (not riding off)
  bool heroDead = false;
  Vector3 heroPosition{0, 0, 0};
  bool carryingGirl = false;
  // The tied-up girl of the current stage, while she waits to be picked up.
  std::optional<Vector3> girlPosition;
  bool victoryShown = false;
  // The victory popup's plain-reward button's centre in window pixels, while offered.
  std::optional<Vector2> claimButton;
  int cash = 0;  // what the cash counter shows once it has counted up

  bool HasSection() const { return section >= 0 && section < sectionCount; }
  bool LastSection() const { return section == sectionCount - 1; }
  // The game lets the hero move: a mission is on, nothing holds him.
  bool HeroFree() const {
    return screen == Screen::Gameplay && heroShown && !heroDead && !paused && HasSection() &&
           phase != MovementProtocol::InStasis;
  }
};

// Reads the AutoplayView from the loaded scenes each frame. It keeps weak
// handles to what it found, so scene reloads need no notice.
class AutoplayEyes {
 public:
  AutoplayView Look();

 private:
  void LookAtGameplay(GameManager& game, AutoplayView& view);
  std::optional<Vector3> FindGirl(Entity* stage);

  Ref<GameManager> game_;
  long sceneSerial_ = 0;
  Ref<PopupVictory> victory_;
  Ref<Entity> girlStage_;  // the stage environment the girl was looked for in
  Ref<Entity> girl_;
};

}  // namespace hb
