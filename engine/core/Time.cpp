/*
 * Moves both clocks on by one frame; a scale of 0 freezes game time while real time runs on.
 */
#include "engine/core/Time.h"

namespace hb {

void Time::Reset() {
  deltaTime_ = 0;
  unscaledDeltaTime_ = 0;
  gameTime_ = 0;
  realTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
}

void Time::Advance(float realSeconds) {
  unscaledDeltaTime_ = realSeconds;
  deltaTime_ = realSeconds * timeScale_;
  realTime_ += realSeconds;
  gameTime_ += deltaTime_;
  ++frameCount_;
}

}  // namespace hb
