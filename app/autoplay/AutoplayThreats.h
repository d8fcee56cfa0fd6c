#pragma once

#include "app/autoplay/AutoplayView.h"
#include "engine/core/Math.h"

#include <vector>

namespace hb {

// What the bot makes of the view cones it sees: it follows each fan from
// frame to frame, reads how fast it turns and moves (as a player reads a
// sweep), and tells whether the hero standing somewhere would be inside a fan
// a moment from now. A point inside a bush's footprint is hidden from all.
class AutoplayThreats {
 public:
  // Units kept clear of a fan's outline: the hero's own size and the slack
  // of a guess about where the fan will be.
  static constexpr float kMargin = 0.7f;
  // Closer than this to a fan's apex (units) the margin shrinks in proportion.
  static constexpr float kFullMarginDistance = 2.5f;
  // A rim point this much short of the fan's reach ends on a wall (units).
  static constexpr float kCutSlack = 0.3f;
  // A point this far inside a bush's footprint counts as in the bush.
  static constexpr float kBushInset = 0.15f;
  // Degrees per second beyond which a fan's turn is a jump (a guard turning
  // round at the end of a leg), not a sweep to extrapolate.
  static constexpr float kMaxTurnRate = 240;
  // Units per second beyond which a fan's move is a jump (a new placement).
  static constexpr float kMaxSpeed = 8;
  // Units around a post the hero cannot walk (its body and his).
  static constexpr float kPostRadius = 0.9f;
  // A guard standing still may turn to look about at any moment: its fan is
  // taken to reach this many degrees to either side of where it looks.
  static constexpr float kStandingGuardSlack = 50;
  // Units per second under which a guard's fan counts as standing.
  static constexpr float kStandingSpeed = 0.3f;
  // Weight of the newest frame in the running estimates of turn and move.
  static constexpr float kSmoothing = 0.35f;

  // Takes in this frame's cones and bushes (at game time `now`).
  void Observe(const AutoplayView& view, double now);
  // Whether a hero at ground point `p` would be seen `ahead` game seconds
  // from now, the fans going on as they go, kept `margin` units clear of them.
  bool Seen(const Vector2& p, float ahead, float margin = kMargin) const;
  bool InBush(const Vector2& p) const;
  // Whether `p` lies within kPostRadius of a camera's or gun's post.
  bool NearPost(const Vector2& p) const;
  // The ground each fan can reach now: a box around its apex per fan.
  void FanBounds(std::vector<GroundBox>& out) const;
  // Drops everything followed (a new stage, a retry).
  void Forget();

 private:
  struct Track {
    SeenCone cone;
    float reach = 0;         // the farthest rim point from the apex
    float spread = 0;        // degrees from the middle to the farthest-out rim point
    float turnRate = 0;      // degrees per second
    Vector2 velocity{0, 0};  // units per second
    bool moving = false;     // turnRate and velocity come from a motion seen
    double seenAt = 0;
    // Worked out once a frame, not for every point tested against the fan:
    Vector2 forward{0, 1};  // the unit direction of cone.yaw
    // Per rim point: whether its ray runs the fan's whole reach (then the
    // point lies in the open, not on a wall).
    std::vector<bool> fullLength;
  };
  bool Covers(const Track& track, const Vector2& p, float ahead, float margin) const;

  std::vector<Track> tracks_;
  std::vector<Track> previous_;  // last frame's, reused storage
  std::vector<GroundBox> bushes_;
  std::vector<Vector2> posts_;
};

}  // namespace hb
