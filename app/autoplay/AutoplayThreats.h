#pragma once

#include "app/autoplay/AutoplayView.h"
#include "app/autoplay/FanShape.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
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
  // The fans that may see (with `margin`) a point within `radius` of
  // `centre` at some time up to `horizon` game seconds ahead, in their order:
  // the others see none of those points, and Seen need not ask them.
  void FansNear(const Vector2& centre, float radius, float horizon, float margin, std::vector<uint32_t>& out) const;
  // Seen, asking only the fans `near` (from FansNear, for a point within its reach).
  bool Seen(const Vector2& p, float ahead, const std::vector<uint32_t>& near, float margin = kMargin) const;
  bool InBush(const Vector2& p) const;
  // Whether `p` lies within kPostRadius of a camera's or gun's post.
  bool NearPost(const Vector2& p) const;
  // The fans followed this frame, and the ground each can reach now: a box
  // around its apex.
  size_t FanCount() const { return tracks_.size(); }
  GroundBox FanBounds(size_t fan) const;
  // Whether fan `fan` as drawn now covers `p` (a standing guard's turn
  // included, without the margin); nothing outside FanBounds(fan) is covered.
  bool FanSees(size_t fan, const Vector2& p) const { return Covers(tracks_[fan], p, 0, 0); }
  // What FanSees answers from: the outline as drawn and whether the fan is a
  // standing guard's. Equal outlines see the same points.
  const FanShape& Fan(size_t fan) const { return tracks_[fan].fan; }
  bool FanStanding(size_t fan) const { return tracks_[fan].standing; }
  // The outlines a standing guard's fan `fan` covers from when he turns:
  // his fan as drawn turned about its apex by each turn he may make (its yaw
  // turned with it).
  void TurnedOutlines(size_t fan, std::array<SeenCone, 4>& out) const;
  const std::vector<GroundBox>& Bushes() const { return bushes_; }
  const std::vector<Vector2>& Posts() const { return posts_; }
  // Drops everything followed (a new stage, a retry).
  void Forget();

 private:
  struct Track {
    // The fan as drawn, with what its tests share (worked out at its first
    // test of the frame, or taken over from last frame's while it is drawn
    // the same).
    FanShape fan;
    float turnRate = 0;      // degrees per second
    Vector2 velocity{0, 0};  // units per second
    bool moving = false;     // turnRate and velocity come from a motion seen
    bool standing = false;   // a guard's fan that hardly moves: it may turn
    double seenAt = 0;
  };
  bool Covers(const Track& track, const Vector2& p, float ahead, float margin) const;

  std::vector<Track> tracks_;
  std::vector<Track> previous_;  // last frame's, reused storage
  std::vector<GroundBox> bushes_;
  std::vector<Vector2> posts_;
};

}  // namespace hb
