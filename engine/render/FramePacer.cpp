/*
 * Keeps a schedule of frame starts one period apart and returns the time left until the next
 * start, never below zero.
 */
#include "engine/render/FramePacer.h"

#include <algorithm>

namespace hb {

double FramePacer::WaitAfterFrame(double now, int framesPerSecond) {
  if (framesPerSecond <= 0) {
    nextStart_ = -1;
    return 0;
  }
  const double period = 1.0 / framesPerSecond;
  if (nextStart_ < 0 || now > nextStart_ + period) nextStart_ = now;
  const double wait = std::max(0.0, nextStart_ - now);
  nextStart_ += period;
  return wait;
}

}  // namespace hb
