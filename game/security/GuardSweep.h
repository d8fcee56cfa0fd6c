#pragma once

namespace hb {

class Guard;

// The gaze of a standing guard swinging between two world yaws (degrees),
// shared by the watch at a stop point and the look-around of an
// investigation. While it runs the guard's rotation is (0, rotY, 0).
struct GuardSweep {
  float rotY = 0;          // current yaw; may lie a whole turn below the range while turning into it
  float angle1 = 0;        // lower end of the range
  float angle2 = 0;        // upper end
  bool clockwise = false;  // turning towards increasing yaw
  int turnsLeft = 0;       // sweeps still to do
  float waitTime = 0;      // seconds of pause left before turning on

  // One frame of the sweep at the guard's speedTurning. Returns true on the
  // frame a sweep ends at either end of the range (turnsLeft is then one less).
  bool Step(Guard& owner);
};

}  // namespace hb
