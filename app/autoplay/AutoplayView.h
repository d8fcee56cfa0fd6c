#pragma once

#include "app/autoplay/GroundPlane.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/MissionTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hb {

class Entity;
class GameManager;
class Guard;
class ViewCone;
class PopupMidLevelShop;
class PopupVictory;

// A view cone as it is drawn on the ground: ground points (x, z).
struct SeenCone {
  const void* id = nullptr;  // the same fan from frame to frame
  Vector2 apex{0, 0};
  float yaw = 0;  // degrees, the middle of the fan (yaw a faces (sin a, cos a))
  // The fan's outline after the apex, from one side to the other, each point
  // where its ray ends (cut short by a wall, or at the rim).
  std::vector<Vector2> rim;
  bool red = false;    // it sees the hero
  bool guard = false;  // it is a guard's gaze (guards look about where they stand)
  bool operator==(const SeenCone&) const = default;
};

// A guard's figure: where it stands and which way it faces.
struct SeenGuard {
  const void* id = nullptr;
  Vector2 position{0, 0};
  float yaw = 0;  // degrees
  bool alive = true;
};

// A bush's footprint on the ground, (x, z) corners.
struct GroundBox {
  Vector2 min{0, 0};
  Vector2 max{0, 0};
  bool Contains(const Vector2& p, float inset) const {
    return p.x >= min.x + inset && p.x <= max.x - inset && p.y >= min.y + inset && p.y <= max.y - inset;
  }
  bool operator==(const GroundBox&) const = default;
};

// One good on the merchant's counter as drawn: its caption (the skill's
// name, or "WEAPON") and the control under it.
struct SeenGood {
  std::string name;  // the skill's shown name, or the weapon's as its picture shows it
  bool weapon = false;
  std::optional<Vector2> videoButton;  // a skill's video badge, window pixels, while offered
  std::optional<Vector2> buyButton;    // the weapon's price button, window pixels, while offered
  bool taken = false;                  // the "TAKEN" label shows
};

// The merchant's shop while it is open.
struct SeenShop {
  bool settled = false;  // the panel has grown in whole: its buttons are where they are drawn
  std::array<SeenGood, 3> goods;
  std::optional<Vector2> closeButton;  // window pixels
};

// A badge of the skill row: the skill its picture shows, and whether it is dimmed.
struct SeenBadge {
  Skill skill = Skill::Invisibility;
  bool dimmed = false;
};

// What the bot knows of the game in one frame: what a player sees on the
// screen. The stage's layout (sections, the girl, bushes, the navigation
// mesh) is in plain view, and so are the watchers' figures and the view cones
// drawn on the ground; no guard's, camera's or gun's inner state is read.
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

  // The place before the merchant's stall in the stage in play (ground
  // point), while his figure stands there.
  std::optional<Vector2> merchant;
  std::optional<SeenShop> shop;  // while his popup is open
  // The ranged attack button's centre in window pixels, while it is shown
  // (a target in range) with its cooldown ring full.
  std::optional<Vector2> rangedButton;
  int ammoShown = 0;              // icons of the ammunition row
  std::vector<SeenBadge> badges;  // the skill row, left to right

  // The watchers of the stage in play.
  std::vector<SeenCone> cones;
  std::vector<SeenGuard> guards;
  // Where the cameras' poles and the guns' plinths stand: solid ground
  // points that a path over the navigation mesh does not know of.
  std::vector<Vector2> posts;
  std::vector<GroundBox> bushes;  // of the current stage

  // The loss popup and its buttons' centres in window pixels, while offered.
  bool lossShown = false;
  std::optional<Vector2> reviveButton;
  std::optional<Vector2> retryButton;

  bool AnyConeRed() const {
    for (const SeenCone& cone : cones)
      if (cone.red) return true;
    return false;
  }
  bool HasBadge(Skill skill) const {
    for (const SeenBadge& badge : badges)
      if (badge.skill == skill) return true;
    return false;
  }
  bool HasSection() const { return section >= 0 && section < sectionCount; }
  bool LastSection() const { return section == sectionCount - 1; }
  // The game lets the hero move: a mission is on, nothing holds him.
  bool HeroFree() const {
    return screen == Screen::Gameplay && heroShown && !heroDead && !paused && HasSection() &&
           phase != MovementProtocol::InStasis;
  }
};

// The merchant's shop as drawn, while `popup` shows.
std::optional<SeenShop> LookAtShop(const PopupMidLevelShop& popup);

// Reads the AutoplayView from the loaded scenes each frame. It keeps weak
// handles to what it found, so scene reloads need no notice.
class AutoplayEyes {
 public:
  AutoplayView Look();

 private:
  void LookAtGameplay(GameManager& game, AutoplayView& view);
  void LookAtWatchers(AutoplayView& view);
  struct FanLook;
  static std::optional<SeenCone> LookAtCone(const ViewCone& cone, FanLook& look);
  void FindWatchers();
  void LookAtBushes(Entity* stage, AutoplayView& view);
  void LookAtMerchant(Entity* stage, AutoplayView& view);
  void LookAtShop(AutoplayView& view);
  void LookAtHeroDisplays(AutoplayView& view);
  std::optional<Vector3> FindGirl(Entity* stage);

  Ref<GameManager> game_;
  long sceneSerial_ = 0;
  int searchedAtLoad_ = -1;  // the scene load the game's manager was last looked for after
  Ref<PopupVictory> victory_;
  Ref<PopupMidLevelShop> shop_;
  Ref<Entity> security_;  // the parent of the stage's watchers
  // A fan's outline as last read, and what it was read from: a fan whose mesh
  // and placement are the same is not read again.
  struct FanLook {
    const void* mesh = nullptr;
    uint32_t version = 0;
    Matrix4 place{0};
    Vector2 apex{0, 0};
    std::vector<Vector2> rim;
    Quaternion rotation{0, 0, 0, 0};  // the cone's world rotation its yaw was read from (none yet)
    float yaw = 0;
  };
  // One pooled watcher (guard, camera or gun) under security_.
  struct Watcher {
    Ref<Entity> root;
    Ref<Guard> guard;
    bool post = false;  // a camera's pole or a gun's plinth
    std::vector<Ref<ViewCone>> cones;
    std::vector<FanLook> looks;  // per cone
  };
  std::vector<Watcher> watchers_;
  Ref<Entity> bushStage_;  // the stage environment the bushes were read from
  std::vector<GroundBox> stageBushes_;
  Ref<Entity> girlStage_;  // the stage environment the girl was looked for in
  Ref<Entity> girl_;
};

}  // namespace hb
