#pragma once

#include "app/autoplay/AutoplayThreats.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace hb {

// How the bot gets past the watchers: before each step it looks a moment
// ahead along the way it means to walk. If the hero would stay out of every
// fan, it goes; if not but standing still keeps him out, it waits for the
// fan to turn away or pass; and if a fan is coming over where he stands, it
// steps aside in the direction that keeps him unseen longest.
class AutoplayStealth {
 public:
  // Game seconds looked ahead, and between two looks along the way; each
  // death in the stage makes the bot look kCautionPerDeath further, up to
  // kMaxHorizon, as a player grows wary where he fell.
  static constexpr float kHorizon = 1.2f;
  static constexpr float kCautionPerDeath = 0.4f;
  static constexpr float kMaxHorizon = 2.8f;
  static constexpr float kProbeStep = 0.1f;
  // Directions tried for a step aside.
  static constexpr int kAsideDirections = 16;
  // A probe point counts as walkable when the navigation mesh lies this close
  // below it (units, horizontal).
  static constexpr float kWalkableSlack = 0.15f;

  enum class Decision { Go, Wait, StepAside };
  struct Move {
    Decision decision = Decision::Go;
    Vector2 direction{0, 0};  // unit ground direction for Go and StepAside
  };

  // `way`: the ground points the hero means to walk through, starting where
  // he stands; `speed`: units per second; `height`: the hero's feet, for the
  // navigation mesh; `goalDirection`: where the way leads, to break ties.
  Move Choose(const std::vector<Vector2>& way, float speed, float height, const Vector2& goalDirection,
              const AutoplayThreats& threats) const;
  // Deaths in the stage in play so far.
  void SetDeaths(int deaths);

 private:
  int probes_ = static_cast<int>(kHorizon / kProbeStep + 0.5f);  // looks ahead
  // Scratch of a Choose: the fans its probes may meet (storage kept).
  mutable std::vector<uint32_t> near_;
  bool WaySafe(const std::vector<Vector2>& way, float speed, const AutoplayThreats& threats) const;
  bool StandSafe(const Vector2& here, const AutoplayThreats& threats) const;
  // Probes out of sight walking straight along `direction` (stopping where
  // the mesh ends), each later one counting a little more.
  float AsideScore(const Vector2& here, const Vector2& direction, float speed, float height,
                   const AutoplayThreats& threats) const;
};

}  // namespace hb
