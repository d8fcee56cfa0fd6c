#pragma once

namespace hb {

// Holds the frame loop to a target rate when buffer swaps do not wait for the
// display. Times are seconds on any steady clock.
class FramePacer {
 public:
  // Called when a frame is done at `now`: how long to sleep before the next
  // frame starts. A frame far behind resets the schedule instead of rushing
  // the following ones.
  double WaitAfterFrame(double now, int framesPerSecond);

 private:
  double nextStart_ = -1;
};

}  // namespace hb
