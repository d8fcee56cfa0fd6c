#pragma once

#include "app/autoplay/AutoplayMenu.h"
#include "app/autoplay/AutoplayRoute.h"
#include "app/autoplay/AutoplayShopper.h"
#include "app/autoplay/AutoplayStealth.h"
#include "app/autoplay/AutoplayThreats.h"
#include "app/autoplay/AutoplayView.h"
#include "app/autoplay/AutoplayWatchMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavPath.h"

#include <string>
#include <vector>

namespace hb {

struct AutoplaySettings {
  // Missions to win before the bot stops the program; 0 plays on without end.
  int missions = 0;
  // Game seconds without progress (a stage left, a mission won) after which
  // the bot gives up and stops the program as stuck. Off a mission it waits
  // at least AutoplayBot::kOffMissionStallSeconds.
  double stallSeconds = 120;
};

// Plays the game as a player would, through the real input path: each frame,
// from its BeginFrame (add it right after the window or headless backend, so
// the interface and the joystick see its finger in the same frame), it feeds
// the primary pointer to Input.
//
// - In a mission it holds the finger down at an anchor and drags it toward
//   the way to go, so the joystick turns it into angle and speed exactly as
//   for a real finger. The way is the navigation path from the hero to the
//   current section's end (in the rescue stage to the girl first), walked to
//   the middle of the bridge beyond, so the section's exit is crossed.
// - Against the watchers it plays by what it sees (AutoplayStealth): it walks
//   on while the way ahead stays out of every view cone, waits while a cone
//   sweeps over the way, steps aside when one comes over where it stands,
//   and hides in bushes. A guard near it with its back turned is stalked and
//   slashed (the sword strikes by itself at close range).
// - It lifts the finger whenever the game holds the hero (InStasis: the
//   camera glide and the automatic bridge walk, the end ride, a pause).
// - Where the merchant's figure stands in the stage and the way to him is
//   open, it goes to his stall once a mission, buys the weapon when the cash
//   counter shows its price, takes each skill whose video plays (one tap on
//   each video badge) and closes the shop (AutoplayShopper).
// - It plays what it holds: with a throwing weapon it taps the ranged attack
//   button at a guard in range that it is not stalking from behind; holding
//   Invisibility it stands still where it would step out of a sweeping cone
//   (the hero vanishes while still on a calm stage); with the armour badge
//   shown, seen, it walks on under fire instead of stepping aside.
// - It passes through the main menu as AutoplayMenu says, and taps the
//   victory popup's plain reward
//   ("No, thanks", not the video), and after a death the loss popup's revive
//   (once per stage) or retry, where they are on screen.
//
// It logs one line per stage left and per mission won (with the mission's
// deaths, kills and detections), and requests the engine to quit when
// `missions` are won or it is stuck.
class AutoplayBot : public EngineSystem {
 public:
  // Where the finger goes down, canvas units (origin bottom left): low in the
  // middle of the screen, clear of the interface and of the banner.
  static constexpr float kAnchorX = 540;
  static constexpr float kAnchorY = 560;
  // Canvas units the finger drags from the anchor: past two thirds of the
  // joystick's radius (120), so the hero goes at full speed.
  static constexpr float kDragDistance = 110;
  // Game seconds between taps on a button that stays on screen.
  static constexpr double kRetapSeconds = 0.5;
  // A held finger that has not moved the hero this far (units) in this many
  // game seconds is lifted and put down again, as a player would.
  static constexpr float kNoHeadway = 0.05f;
  static constexpr double kHeadwaySeconds = 1;
  // A guard closer than this (units) with its back to the hero is stalked.
  static constexpr float kStalkRange = 5;
  // A guard closer than this (units) when the hero is seen is charged.
  static constexpr float kChargeRange = 3.5f;
  // Degrees off a guard's facing beyond which the hero is behind it.
  static constexpr float kBehindAngle = 100;
  // Game seconds a stalk may take before that guard is left alone for
  // kStalkRestSeconds.
  static constexpr double kStalkSeconds = 5;
  static constexpr double kStalkRestSeconds = 8;
  // The way to a stalked guard is looked along only this close to it (units):
  // the sword's reach is 2, and the guard's own cone lies beyond it.
  static constexpr float kStalkStop = 1.2f;
  // With throws in hand, a guard closer than this (units) is approached
  // until the ranged attack button shows (its range is 6), the way judged
  // only up to kAimStop short of him.
  static constexpr float kAimRange = 10;
  static constexpr float kAimStop = 4.5f;
  // Game seconds between two looks for the waypoint on the watch map.
  static constexpr double kWaypointSeconds = 0.5;
  // Game seconds without coming kGoalGain units nearer the goal after
  // which the ground within kGiveUpRadius is avoided for kGiveUpForSeconds.
  static constexpr double kGiveUpGroundSeconds = 10;
  static constexpr float kGoalGain = 1;
  static constexpr float kGiveUpRadius = 3;
  static constexpr double kGiveUpForSeconds = 30;
  // Game seconds a popup is left to grow in before its buttons are tapped.
  static constexpr double kPopupSettleSeconds = 0.6;
  // Game seconds without a red cone that part two sightings.
  static constexpr double kCalmSpellSeconds = 1;
  // The hero's walking speed assumed before it has been seen to move (units per second).
  static constexpr float kInitialSpeed = 4;
  // Game seconds the way to the merchant may take before he is given up.
  static constexpr double kMerchantSeconds = 40;
  // A way ending this near the merchant's spot (units) reaches him.
  static constexpr float kReachSlack = 0.5f;
  // Around the merchant's spot (units) the ground is avoided for the rest of
  // the stage once he has been visited, so the way out does not touch him again.
  static constexpr float kMerchantAvoidRadius = 1.5f;
  // Game seconds the hero walks straight away from the merchant after the
  // shop's close (its exit takes 0.55 of them), out of his reach.
  static constexpr double kBackOffSeconds = 1.2;
  // Game seconds the bot waits off a mission (the main menu, the loading
  // screens) before it gives up, however short its stall limit: a limit
  // meant for a stage's walk is not one for the screens between missions.
  // While the loading screen waits for the services' start-up (the remote
  // parameters) the stall clock stands still altogether.
  static constexpr double kOffMissionStallSeconds = 120;

  explicit AutoplayBot(AutoplaySettings settings);

  void BeginFrame() override;

  // What a mission's play came to.
  struct Tally {
    int deaths = 0;
    int kills = 0;            // guards slashed or hit
    int detections = 0;       // sightings: a cone turning red on the hero after a calm second
    int throws = 0;           // ammunition icons gone with a throw
    int armourShots = 0;      // armour layers lost (the badge dimmed, then gone)
    int skillRevives = 0;     // times the Revive skill brought the hero back (its badge gone)
    int invisibleStands = 0;  // times it stood still, invisible, where a cone swept
  };

  int MissionsWon() const { return missionsWon_; }
  const Tally& MissionTally() const { return tally_; }
  bool Stuck() const { return stuck_; }
  // All asked-for missions were won (with no limit: never stuck).
  bool Succeeded() const;
  // Logs why the run ended short (time ran out, or stuck) and gives the
  // program's exit code: 0 on success, 1 otherwise.
  int Finish() const;

 private:
  void Play(const AutoplayView& view, double now);
  void PlayMission(const AutoplayView& view, double now);
  // The stage and mission bookkeeping: logs, counts and the stall clock.
  void FollowProgress(const AutoplayView& view, double now);
  void PlayLoss(const AutoplayView& view, double now);
  // Where the hero heads now, and what it is called in the logs.
  Vector3 Goal(const AutoplayView& view, double now, std::string& what);
  // The guard to stalk now, or nullptr.
  const SeenGuard* StalkTarget(const AutoplayView& view, double now);
  // Counts deaths, kills and detections from what changed since last frame.
  void CountEvents(const AutoplayView& view, double now);
  // Counts throws and armour shots from the ammunition row and the badges.
  void CountUses(const AutoplayView& view);
  // At the merchant's counter: the next tap.
  void PlayShop(const SeenShop& shop, const AutoplayView& view, double now);
  // Whether the merchant is the goal now (his way is open and he is not yet visited).
  bool MerchantDue(const AutoplayView& view, double now);
  // Whether the navigation mesh leads from `from` to `to`.
  bool Reachable(const Vector3& from, const Vector3& to);
  // The ranged attack button's tap, when a guard in range is not being stalked.
  bool Throw(const AutoplayView& view, double now);
  // The stealth move changed by the skills held: Invisibility and Armor.
  AutoplayStealth::Move PlaySkills(const AutoplayView& view, double now, AutoplayStealth::Move move);
  // "bought: ...; used: ..." of the mission's tally.
  std::string Purchases() const;
  void FollowSpeed(const AutoplayView& view, double now);
  void GiveUpStaleGround(const AutoplayView& view, double now);
  // Where the route leads now: the stalked guard, or a waypoint on the watch
  // map toward the goal.
  Vector3 WalkTarget(const AutoplayView& view, double now);
  // A held finger that has not moved the hero for kHeadwaySeconds.
  bool JoystickMissed(const AutoplayView& view, double now);

  // The finger.
  void Drag(const Vector2& groundDirection);
  void Lift();
  // Whether the finger went down (taps are spaced kRetapSeconds apart).
  bool Tap(const Vector2& window, double now);

  void GiveUp(const AutoplayView& view, double now);

  AutoplaySettings settings_;
  AutoplayEyes eyes_;
  AutoplayMenu menu_;
  AutoplayRoute route_;
  AutoplayThreats threats_;
  AutoplayStealth stealth_;
  AutoplayWatchMap watchMap_;
  std::vector<Vector2> way_;  // scratch: the way ahead, reused every frame
  Vector2 waypoint_{0, 0};
  double waypointAt_ = -1e9;
  float closestToGoal_ = 1e9f;  // nearest the hero has come to progressGoal_
  double closestAt_ = 0;
  Vector3 progressGoal_{0, 0, 0};

  bool fingerDown_ = false;
  bool tapPending_ = false;  // a tap's finger comes up next frame
  double lastTapAt_ = -1e9;
  double headwayAt_ = 0;
  Vector3 headwayFrom_{0, 0, 0};

  // Bookkeeping of the mission in play.
  long sceneSerial_ = 0;
  int mission_ = 0;
  double missionStart_ = 0;
  int stageSection_ = -1;
  int stageNumber_ = 0;
  double stageStart_ = 0;
  bool stageEntered_ = false;  // the hero has been in the stage (InStage)
  bool victorySeen_ = false;
  double progressAt_ = 0;
  std::string goalName_;
  Vector3 goal_{0, 0, 0};
  AutoplayStealth::Decision decision_ = AutoplayStealth::Decision::Go;  // the last one taken

  // Stalking.
  const void* stalked_ = nullptr;
  bool charging_ = false;  // the stalked guard has seen the hero
  bool aiming_ = false;    // the stalked guard is approached for a throw
  double stalkSince_ = 0;
  const void* rested_ = nullptr;  // the guard left alone until restUntil_
  double restUntil_ = 0;

  // The merchant.
  AutoplayShopper shopper_;
  bool merchantGivenUp_ = false;
  double merchantSince_ = -1;       // game time the way to him began, or -1
  bool merchantReachable_ = false;  // a way led to him when it began
  NavPath reachPath_;               // scratch for that look
  double backOffUntil_ = -1;        // game time until which the hero walks away from him

  // What the bot has seen happen.
  Tally tally_;
  int lastAmmo_ = 0;
  int lastArmourLayers_ = 0;
  bool hadRevive_ = false;
  bool standingInvisible_ = false;
  bool wasDead_ = false;
  double lastRedAt_ = -1e9;  // game time a cone was last red
  std::vector<const void*> livingGuards_;
  bool revivedThisStage_ = false;
  double lossShownAt_ = -1;  // game time the loss popup came up, or -1
  int stageDeaths_ = 0;
  float speed_ = kInitialSpeed;
  Vector3 lastPosition_{0, 0, 0};
  double lastPositionAt_ = -1;

  int missionsWon_ = 0;
  bool stuck_ = false;
  bool done_ = false;
};

}  // namespace hb
