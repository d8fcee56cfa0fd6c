#pragma once

#include "app/autoplay/AutoplayRoute.h"
#include "app/autoplay/AutoplayView.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <string>

namespace hb {

struct AutoplaySettings {
  // Missions to win before the bot stops the program; 0 plays on without end.
  int missions = 0;
  // Game seconds without progress (a stage left, a mission won) after which
  // the bot gives up and stops the program as stuck.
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
// - It lifts the finger whenever the game holds the hero (InStasis: the
//   camera glide and the automatic bridge walk, the end ride, a pause).
// - It taps the main menu's play button and the victory popup's plain reward
//   ("No, thanks", not the video) where they are on screen.
//
// It logs one line per stage left and per mission won, and requests the
// engine to quit when `missions` are won or it is stuck.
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

  explicit AutoplayBot(AutoplaySettings settings);

  void BeginFrame() override;

  int MissionsWon() const { return missionsWon_; }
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
  // Where the hero heads now, and what it is called in the logs.
  Vector3 Goal(const AutoplayView& view, std::string& what) const;

  // The finger.
  void Drag(const Vector2& groundDirection);
  void Lift();
  void Tap(const Vector2& window, double now);

  void GiveUp(const AutoplayView& view, double now);

  AutoplaySettings settings_;
  AutoplayEyes eyes_;
  AutoplayRoute route_;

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

  int missionsWon_ = 0;
  bool stuck_ = false;
  bool done_ = false;
};

}  // namespace hb
